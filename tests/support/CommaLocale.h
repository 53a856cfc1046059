#pragma once
#include <locale>
#include <string>

#include "tests/support/TestSupport.h"

namespace test {

/// While it lives, the process reads and writes numbers as much of Europe does, with a comma
/// before the fraction: the C library's numeric locale (a locale compiled for the purpose with
/// `localedef` into a temporary folder) and the C++ global locale. Both are restored after.
class CommaLocale {
public:
    CommaLocale();
    ~CommaLocale();
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;
    /// Whether the C library now writes 0.5 as "0,5" (it needs `localedef`), else why not.
    bool active() const { return active_; }
    const std::string& why() const { return why_; }

private:
    TempDir dir_;
    std::string previousC_;
    std::locale previousCpp_;
    bool active_ = false;
    std::string why_;
};

}  // namespace test
