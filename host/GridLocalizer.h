#pragma once
// Translations of the grid layer's own texts (menus, dialogs, captions of
// its controls), read from a translation file:
//
//   ; comment
//   [English]
//   Key=Text
//   [Portuguese]
//   Key=Texto
//
// Each section is a language, counted from 0 in file order; a key missing in
// the selected language keeps the grid's built-in text.
#include "platform/forms/Component.h"

#include <map>
#include <string>
#include <vector>

class TcxLocalizer : public forms::Component {
public:
    explicit TcxLocalizer(forms::Component* owner, std::string name = "cxLocalizer");
    std::string className() const override { return "TcxLocalizer"; }

    // Replaces the languages by the file's. Throws std::runtime_error when
    // the file cannot be read or a line is neither a section, a comment nor
    // "key=text".
    void LoadFromFile(const std::string& path);

    const std::vector<std::string>& languages() const { return languages_; }
    int languageIndex() const { return languageIndex_; }
    // Throws std::out_of_range for an index the file has no language for.
    void setLanguageIndex(int index);

    bool active() const { return active_; }
    void setActive(bool on) { active_ = on; }

    // The key's text in the selected language while active; otherwise `builtIn`.
    std::string text(const std::string& key, const std::string& builtIn) const;

private:
    std::vector<std::string> languages_;
    std::vector<std::map<std::string, std::string>> texts_;
    int languageIndex_ = -1;
    bool active_ = false;
};
