#pragma once
// What must hold for every screen template of a program, checked on all the
// templates it lists (platform/ui/TemplateList.h): every source that holds
// templates lists each of them, and the radio groups a template marks (from
// a radio with CS_GROUP to the next) are the groups its window gets, each
// with one radio ticked at a time.
#include "QtApp.h"

#include "platform/ui/Dialog.h"
#include "platform/ui/TemplateList.h"

#include <QAbstractButton>
#include <QButtonGroup>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace bvtest {

// A listed template's source from the source folder down
// ("range/ui/DlgAsk.cpp"), whether its compiler named it from the build
// folder or in full.
inline std::string SourcePath(const char* file)
{
    std::string path = file;
    const std::string root = BV_SOURCE_DIR "/";
    if (path.starts_with(root))
        return path.substr(root.size());
    while (path.starts_with("../") || path.starts_with("./"))
        path.erase(0, path.find('/') + 1);
    return path;
}

// The templates listed by the sources under `folder` ("range", "line/ui").
inline std::vector<platform::ListedTemplate> ListedTemplatesOf(const std::string& folder)
{
    std::vector<platform::ListedTemplate> found;
    for (const platform::ListedTemplate& t : platform::ListedTemplates())
        if (SourcePath(t.file).starts_with(folder + "/"))
            found.push_back(t);
    return found;
}

// Each source under `folder` whose templates (as its text defines them) are
// not each listed in this program: "file: n defined, m listed".
inline std::vector<std::string> UnlistedTemplates(const std::string& folder)
{
    namespace fs = std::filesystem;
    const std::regex definition(R"(DialogTemplate\s+[A-Za-z_]\w*\s*\{)");
    std::map<std::string, std::pair<int, int>> counts;  // defined, listed
    const fs::path root = BV_SOURCE_DIR;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".cpp")
            continue;
        std::ifstream in(entry.path());
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const auto n = std::distance(std::sregex_iterator(text.begin(), text.end(), definition), std::sregex_iterator());
        if (n > 0)
            counts[entry.path().lexically_relative(root).generic_string()].first = static_cast<int>(n);
    }
    for (const platform::ListedTemplate& t : ListedTemplatesOf(folder))
        ++counts[SourcePath(t.file)].second;
    std::vector<std::string> faults;
    for (const auto& [file, n] : counts)
        if (n.first != n.second)
            faults.push_back(file + ": " + std::to_string(n.first) + " defined, " + std::to_string(n.second) +
                             " listed");
    return faults;
}

// The radio groups a template marks, by control id in template order: a
// group starts at a radio with CS_GROUP (or at the template's first radio)
// and takes every radio after it, whatever stands between, up to the next.
inline std::vector<std::vector<int>> MarkedRadioGroups(const platform::DialogTemplate& tmpl)
{
    std::vector<std::vector<int>> groups;
    for (const platform::ControlTemplate& c : tmpl.controls) {
        if (c.kind != platform::ControlKind::Radio)
            continue;
        if (groups.empty() || (c.style & platform::CS_GROUP))
            groups.emplace_back();
        groups.back().push_back(c.id);
    }
    return groups;
}

// What is wrong with the radio groups of a template's window: a group the
// template marks that is split over several button groups or shares one
// with other radios, a tick that leaves another of its group ticked, a tick
// the group's index does not tell, a group that loses its tick to another.
inline std::vector<std::string> RadioGroupFaults(const platform::DialogTemplate& tmpl)
{
    QtApp();
    std::vector<std::string> faults;
    platform::Dialog window(tmpl);
    auto radio = [&](int id) { return qobject_cast<QAbstractButton*>(window.item(id).widget()); };
    auto name = [](int id) { return "radio " + std::to_string(id); };
    const std::vector<std::vector<int>> groups = MarkedRadioGroups(tmpl);
    for (const std::vector<int>& group : groups) {
        QButtonGroup* buttons = radio(group.front())->group();
        for (int id : group)
            if (radio(id)->group() != buttons)
                faults.push_back(name(id) + " is split from the group of " + name(group.front()));
        if (!buttons)
            continue;
        for (QAbstractButton* button : buttons->buttons())
            if (std::none_of(group.begin(), group.end(), [&](int id) { return radio(id) == button; }))
                faults.push_back("the group of " + name(group.front()) + " holds a radio of another group");
    }
    for (const std::vector<int>& group : groups) {
        for (size_t i = 0; i < group.size(); ++i) {
            radio(group[i])->setChecked(true);
            for (size_t j = 0; j < group.size(); ++j)
                if (j != i && radio(group[j])->isChecked())
                    faults.push_back(name(group[i]) + " and " + name(group[j]) + " are ticked at once");
            if (window.item(group.front()).selection() != static_cast<int>(i))
                faults.push_back("the group of " + name(group.front()) + " does not read " + name(group[i]) +
                                 " as its choice " + std::to_string(i));
        }
    }
    for (const std::vector<int>& group : groups)
        if (!radio(group.back())->isChecked())
            faults.push_back(name(group.back()) + " lost its tick to another group");
    return faults;
}

// The two checks over every template of the sources under `folder`.
inline void ExpectEveryTemplateKeepsItsRadioGroups(const std::string& folder)
{
    EXPECT_EQ(UnlistedTemplates(folder), std::vector<std::string>{});
    const std::vector<platform::ListedTemplate> templates = ListedTemplatesOf(folder);
    ASSERT_FALSE(templates.empty());
    for (const platform::ListedTemplate& t : templates)
        EXPECT_EQ(RadioGroupFaults(*t.dialog), std::vector<std::string>{})
            << SourcePath(t.file) << ", template " << t.dialog->id;
}

}  // namespace bvtest
