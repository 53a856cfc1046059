/*
 * Tests which certificate authorities a transfer accepts, and how a bundle of them is loaded. The
 * first test sets a bundle through a static call, starts a GET to a local TLS server and polls
 * until it ends. The other tests need no network: they load bundles from a folder or an archive
 * and look for a system store. The bundle setting outlives a request, so what one case sets stays
 * in force until the next call replaces it.
 */
#include "kit/http/CaBundle.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "engine/core/Resources.h"
#include "kit/http/WebRequest.h"
#include "tests/kit/http/TlsServer.h"
#include "tests/support/TestSupport.h"

namespace KeloGame {
namespace {

// Polls about every 2 ms and gives up after 10 s, so a stuck transfer shows up in the caller's
// checks instead of hanging the run.
void pollUntilDone(const WebRequest& r) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!r.isDone() && std::chrono::steady_clock::now() < deadline) {
        WebRequest::poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Reads in binary mode so the text can be compared byte for byte. A file that cannot be opened
// gives an empty string.
std::string systemBundle() {
    std::ifstream in("/etc/ssl/certs/ca-certificates.crt", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(CaBundle, TransfersTrustTheBundleTheyAreGivenAndOnlyThat) {
    test::TlsServer server;
    // An empty address means the server did not start. Stopping here reports its reason rather
    // than a row of failed transfers.
    ASSERT_FALSE(server.url("/").empty()) << server.why();
    struct Case {
        const char* what;
        std::shared_ptr<const std::string> bundle;
        bool reached;
    };
    const Case cases[] = {
        {"a bundle holding the server's certificate",
         std::make_shared<const std::string>(server.certificate()), true},
        {"libcurl's own store", nullptr, false},
        {"a bundle of other authorities", std::make_shared<const std::string>(systemBundle()), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WebRequest::setCaBundle(c.bundle);
        auto r = WebRequest::get(server.url("/"));
        pollUntilDone(*r);
        ASSERT_TRUE(r->isDone());
        EXPECT_EQ(r->failed(), !c.reached) << r->error();
        if (c.reached) {
            EXPECT_EQ(r->responseCode(), 200);
        } else {
            // The error has to mention a certificate, otherwise a refused connection or a timeout
            // would pass for a rejected server.
            EXPECT_NE(r->error().find("certificate"), std::string::npos) << r->error();
        }
    }
    // A transfer keeps the bundle it started with when another is set meanwhile.
    WebRequest::setCaBundle(std::make_shared<const std::string>(server.certificate()));
    auto started = WebRequest::get(server.url("/"));
    // This comes before any poll of the started transfer. It also leaves no bundle set for
    // whatever runs next in the process.
    WebRequest::setCaBundle(nullptr);
    pollUntilDone(*started);
    EXPECT_FALSE(started->failed()) << started->error();
}

TEST(CaBundle, TheShippedBundleIsReadWithinItsBoundFromAFolderOrTheArchive) {
    // The build's own resources hold the bundle, in the folder and in the packed archive.
    for (const auto& root : {test::resourceDir(), test::resourceDir().parent_path() / "resources.zip"}) {
        SCOPED_TRACE(root.string());
        engine::Resources resources(root);
        auto bundle = CaBundle::load(resources);
        ASSERT_TRUE(bundle) << bundle.error();
        // The comparison needs the system's file on the machine that runs the test, with the same
        // content as the shipped bundle.
        EXPECT_EQ(bundle.value(), systemBundle());
    }
    struct Case {
        const char* what;
        std::string text;
        const char* error;  ///< null: taken
    };
    // The text between the markers is no real certificate, yet load takes it, so load does not
    // parse what it reads. Padding it with kMaxBytes - size line feeds gives exactly kMaxBytes,
    // which is accepted; one more is refused.
    const std::string cert = "-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----\n";
    const Case cases[] = {
        {"a certificate", cert, nullptr},
        {"exactly the bound", cert + std::string(CaBundle::kMaxBytes - cert.size(), '\n'), nullptr},
        {"a byte over the bound", cert + std::string(CaBundle::kMaxBytes - cert.size() + 1, '\n'),
         "is larger than"},
        {"no certificate", "just text\n", "holds no certificate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        dir.write(CaBundle::kResourcePath, c.text);
        engine::Resources resources(dir.path());
        auto bundle = CaBundle::load(resources);
        EXPECT_EQ(bundle.ok(), c.error == nullptr);
        if (c.error) {
            EXPECT_NE(bundle.error().find(c.error), std::string::npos) << bundle.error();
        }
    }
    // A folder without the resource gives a failed result, not an empty bundle.
    test::TempDir empty;
    EXPECT_FALSE(CaBundle::load(engine::Resources(empty.path())));
}

TEST(CaBundle, ASystemStoreIsAFileOrFolderThatExists) {
    test::TempDir dir;
    // The table below keeps c_str() pointers into these strings, so they must outlive it. The file
    // holds just "x", which shows that existence is checked and not content.
    const std::string file = dir.write("ca.pem", "x").string(), folder = dir.path().string();
    const std::string missing = (dir.path() / "none").string();
    struct Case {
        const char* file;
        const char* folder;
        bool found;
    };
    const Case cases[] = {
        {file.c_str(), nullptr, true},
        {nullptr, folder.c_str(), true},
        {missing.c_str(), folder.c_str(), true},
        {missing.c_str(), missing.c_str(), false},
        {nullptr, nullptr, false},
        {"", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CaBundle::storeExists(c.file, c.folder), c.found)
            << (c.file ? c.file : "null") << " / " << (c.folder ? c.folder : "null");
}

}  // namespace
}  // namespace KeloGame
