#pragma once
#include <string>

/// Clock text in fixed formats, and short random identifiers.
class StringUtils {
public:
    /// The kit's number format for currency amounts: thousands separators, no decimals.
    static inline std::string Currency = "#,##0";

    static std::string ConvertSecondTo_D_H_M_S(float seconds);   // days:hours:minutes:seconds
    static std::string ConvertSecondTo_H_M_S(int seconds);       // hours:minutes:seconds
    static std::string ConvertSecondTo_M_S(int seconds);         // minutes:seconds
    static std::string ConvertSecondTo_M_S_MS(float seconds);    // minutes:seconds:milliseconds
    static std::string ConvertSecondTo_M(float seconds);         // 00:minutes
    static std::string ConvertSecondTo_M_Single(float seconds);  // minutes, plain
    static std::string ConvertSecondTo_S(float seconds);         // seconds

    /// 15 lower-case hexadecimal digits from a new random 128-bit identifier.
    static std::string GenerateUniqueId();
};
