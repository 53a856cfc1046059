// A durable save of the whole record through the game's operation, against the least SQLite can
// do for the same: one prepared upsert of the same text into the same kind of table, on a file
// with the same journal and sync settings, in the same folder. Figures are medians.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <vector>

#include "bench/support/FigureReporter.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/World.h"
#include "game/saved/GameModels.h"
#include "game/saved/KeloSave.h"
#include "game/saved/MapModels.h"
#include "kit/utils/JsonUtils.h"

namespace {

namespace fs = std::filesystem;

/// A fresh folder beside the system's temporary files, removed afterwards.
struct Folder {
    fs::path path = fs::temp_directory_path() / ("nightrun-bench-" + std::to_string(std::random_device{}()));
    Folder() { fs::create_directories(path); }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

/// A played profile: every map unlocked, some levels won.
void playSome() {
    KeloSave::InitTest();
    for (int i = 0; i < 4; ++i) MapModels::PassPlay(0);
    MapModels::PassPlay(50);
}

/// The reference: the bare upsert, on its own connection and file.
class BareUpsert {
public:
    BareUpsert(const fs::path& file, const std::string& record) {
        // The same text with a balance that changes each time, as the game's saves do: SQLite
        // writes nothing at all for a value that did not change.
        const std::string money = R"("Money":)";
        const size_t at = record.find(money) + money.size();
        head_ = record.substr(0, at);
        tail_ = record.substr(record.find_first_not_of("0123456789", at));
        sqlite3_open(file.c_str(), &db_);
        sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        sqlite3_exec(db_,
                     "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT)",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(
            db_,
            "INSERT INTO prefs(key, int_value, text_value) VALUES('keloConfig', NULL, ?1) "
            "ON CONFLICT(key) DO UPDATE SET int_value = NULL, text_value = excluded.text_value",
            -1, &upsert_, nullptr);
    }
    ~BareUpsert() {
        sqlite3_finalize(upsert_);
        sqlite3_close(db_);
    }
    bool run(int money) {
        value_.clear();
        fmt::format_to(std::back_inserter(value_), "{}{}{}", head_, money, tail_);
        sqlite3_bind_text(upsert_, 1, value_.data(), static_cast<int>(value_.size()), SQLITE_STATIC);
        const bool ok = sqlite3_step(upsert_) == SQLITE_DONE;
        sqlite3_reset(upsert_);
        return ok;
    }
    const std::string& last() const { return value_; }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::string head_;
    std::string tail_;
    std::string value_;
};

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

double gSetMoneyUs = 0;
double gUpsertUs = 0;

/// Each iteration does one of each, in alternating order, so that both meet the same disk: the
/// time of a durable write on a shared machine swings widely from one second to the next.
void BM_SetMoneyAgainstUpsert(benchmark::State& state) {
    Folder folder;
    auto store = engine::SettingsStore::open(folder.path / "p.db").valueOr(nullptr);
    engine::WorldOptions wo;
    wo.settings = store.get();
    engine::World world(wo);
    playSome();
    BareUpsert bare(folder.path / "bare.db", store->getString(KeloSave::Key));

    auto timed = [](auto&& write) {
        const auto t0 = std::chrono::steady_clock::now();
        write();
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    };
    std::vector<double> ours;
    std::vector<double> theirs;
    bool oursFirst = true;
    for (auto _ : state) {
        const int next = GameModels::GetData()->Money + 1;
        auto game = [] { GameModels::SetMoney(1); };
        auto reference = [&] { bare.run(next); };
        if (oursFirst) {
            ours.push_back(timed(game));
            theirs.push_back(timed(reference));
        } else {
            theirs.push_back(timed(reference));
            ours.push_back(timed(game));
        }
        oursFirst = !oursFirst;
    }
    if (bare.last() != store->getString(KeloSave::Key))
        state.SkipWithError("the reference did not write the same text");
    gSetMoneyUs = median(ours);
    gUpsertUs = median(theirs);
    state.counters["setmoney_us"] = gSetMoneyUs;
    state.counters["upsert_us"] = gUpsertUs;
    KeloSave::KeloConfig.reset();
}
BENCHMARK(BM_SetMoneyAgainstUpsert)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    bench::runAll(argc, argv);
    bench::figure("setmoney_save", gSetMoneyUs, "us");
    bench::figure("bare_upsert", gUpsertUs, "us");
    bench::ratio("setmoney_vs_upsert", gUpsertUs > 0 ? gSetMoneyUs / gUpsertUs : 0);
    return 0;
}
