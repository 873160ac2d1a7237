#pragma once
// BVRes has no language file: its templates name their texts by string id
// ("IDS_10100"), and this table answers them from the program's own texts.
#include "platform/system/TextTable.h"

namespace results {

class CResTextTable : public platform::TextTable {
public:
    // "IDS_<number>" gives ResString(number); any other key nothing.
    std::string GetText(std::string_view key) override;
    // BVRes speaks Norwegian, and so does the window kit in it.
    platform::TextLanguage Language() const override { return platform::TextLanguage::Norwegian; }
};

}  // namespace results
