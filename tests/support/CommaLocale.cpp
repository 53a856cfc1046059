#include "tests/support/CommaLocale.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>

namespace test {
namespace {

constexpr const char* kName = "xx_XX.UTF-8";

// Only the numbers differ from the "C" locale, which is all a reader of numbers can trip on.
constexpr const char* kSource = R"(LC_CTYPE
copy "POSIX"
END LC_CTYPE
LC_NUMERIC
decimal_point "<U002C>"
thousands_sep "<U002E>"
grouping 3;3
END LC_NUMERIC
)";

struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

}  // namespace

CommaLocale::CommaLocale() {
    const char* c = std::setlocale(LC_NUMERIC, nullptr);
    previousC_ = c ? c : "C";
    previousCpp_ = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));

    const auto source = dir_.write("source", kSource);
    // localedef warns of the categories left out and exits 1 although it writes the locale.
    const std::string cmd = "localedef -c -i '" + source.string() + "' -f UTF-8 '" +
                            (dir_.path() / kName).string() + "' >/dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    ::setenv("LOCPATH", dir_.path().c_str(), 1);
    if (!std::setlocale(LC_NUMERIC, kName)) {
        why_ = "cannot make a comma locale with localedef (status " + std::to_string(status) + ")";
        return;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 0.5);
    active_ = std::string(text) == "0,5";
    if (!active_) why_ = std::string("the comma locale writes a half as ") + text;
}

CommaLocale::~CommaLocale() {
    std::setlocale(LC_NUMERIC, previousC_.c_str());
    ::unsetenv("LOCPATH");
    std::locale::global(previousCpp_);
}

}  // namespace test
