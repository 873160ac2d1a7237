/*
 * Keeps one process-wide pointer to the program's text table, not owned here. While it is null,
 * lookups give back the key itself and the language is English.
 */
#include "platform/system/TextTable.h"

namespace platform {
namespace {
TextTable* g_table = nullptr;
}

TextTable* CurrentTextTable()
{
    return g_table;
}

void SetTextTable(TextTable* table)
{
    g_table = table;
}

std::string TextOfKey(std::string_view key)
{
    if (!g_table)
        return std::string(key);
    return g_table->GetText(key);
}

TextLanguage CurrentTextLanguage()
{
    return g_table != nullptr ? g_table->Language() : TextLanguage::English;
}

}  // namespace platform
