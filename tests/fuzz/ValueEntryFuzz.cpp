// SPDX-License-Identifier: Apache-2.0
// The form's entry parsers: any text gives a value or nothing, a value shown again reads back
// as itself, and every kind of white space around an entry counts alike.

#include "FuzzCheck.h"
#include "form/ValueEntry.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    const std::optional<int> integer = ParseIntEntry(text);
    if (integer)
        FUZZ_CHECK(ParseIntEntry(FormatIntEntry(*integer)) == integer);

    const std::optional<double> number = ParseNumberEntry(text);
    if (number) {
        const std::string shown = FormatNumberEntry(*number);
        const std::optional<double> back = ParseNumberEntry(shown);
        FUZZ_CHECK(back.has_value());
        FUZZ_CHECK(FormatNumberEntry(*back) == shown);
    }

    if (const std::optional<int> plain = ParsePlainInt(text))
        FUZZ_CHECK(ParsePlainInt(std::to_string(*plain)) == plain);
    if (const std::optional<double> leading = ScanLeadingNumber(text))
        FUZZ_CHECK(ScanLeadingNumber(FormatG(*leading)).has_value());
    IsValidPatientId(text);

    // Only the first kEntryTextLimit characters count: keep the text and its padding within them.
    if (text.size() + 1 < kEntryTextLimit) {
        for (const char* space : {" ", "\t", "\r", "\n", "\v", "\f"}) {
            FUZZ_CHECK(ParseIntEntry(space + text) == ParseIntEntry(" " + text));
            FUZZ_CHECK(ParseIntEntry(text + space) == ParseIntEntry(text + " "));
            FUZZ_CHECK(ParseNumberEntry(space + text) == ParseNumberEntry(" " + text));
            FUZZ_CHECK(ParseNumberEntry(text + space) == ParseNumberEntry(text + " "));
            FUZZ_CHECK(ParsePlainInt(space + text) == ParsePlainInt(" " + text));
        }
        FUZZ_CHECK(ParseIntEntry(" " + text) == ParseIntEntry(text));
        FUZZ_CHECK(ParseNumberEntry(" " + text) == ParseNumberEntry(text));
    }
    return 0;
}
