#pragma once
// Translations of the windows. One dispatcher holds the active language
// (1 Portuguese, 2 Spanish, 3 English); translators linked to it hold, for
// the components of their owner, the text of a property in each language, and
// message texts by key. Switching the dispatcher's language re-texts every
// linked translator's components at once.
#include "platform/forms/Component.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace i18n {

enum Language : int { portuguese = 1, spanish = 2, english = 3 };
inline constexpr int languageCount = 3;

// The texts of one item in Portuguese, Spanish and English (empty: none).
using Texts = std::array<std::string, languageCount>;

class Translator;

class Dispatcher : public forms::Component {
public:
    explicit Dispatcher(forms::Component* owner = nullptr, std::string name = {});
    ~Dispatcher() override;
    std::string className() const override { return "TsiLangDispatcher"; }

    int activeLanguage() const { return active_; }
    // Throws std::out_of_range for a language other than 1 to 3.
    void setActiveLanguage(int language);
    const std::vector<Translator*>& translators() const { return translators_; }

private:
    friend class Translator;
    int active_ = portuguese;
    std::vector<Translator*> translators_;
};

// The application's dispatcher, which windows link their translators to when
// they are made (the library's data module installs its own); nullptr when
// none is installed. A dispatcher being freed uninstalls itself.
Dispatcher* mainDispatcher();
void setMainDispatcher(Dispatcher* dispatcher);

class Translator : public forms::Component {
public:
    Translator(forms::Component* owner, std::string name, Dispatcher* dispatcher = nullptr);
    ~Translator() override;
    std::string className() const override { return "TsiLang"; }

    // Links to a dispatcher (nullptr unlinks) and takes its language at once.
    void setDispatcher(Dispatcher* dispatcher);
    Dispatcher* dispatcher() const { return dispatcher_; }

    // A property of a component of the owner ("Caption" of "B_Sair"); the
    // owner itself when `componentName` is empty or is the owner's name.
    void addProperty(const std::string& componentName, const std::string& property, const Texts& texts);
    // A message text by key ("IDS_0").
    void addText(const std::string& key, const Texts& texts);

    int activeLanguage() const { return dispatcher_ ? dispatcher_->activeLanguage() : language_; }
    // Sets the language of this translator alone and re-texts its components.
    void applyLanguage(int language);
    // The key's text in the active language; the Portuguese text when that
    // language has none; empty for an unknown key.
    std::string getTextOrDefault(const std::string& key) const;

private:
    struct Entry {
        std::string componentName;
        std::string property;
        Texts texts;
    };
    forms::Component* target(const std::string& componentName) const;
    static const std::string& pick(const Texts& texts, int language);

    Dispatcher* dispatcher_ = nullptr;
    int language_ = portuguese;
    std::vector<Entry> entries_;
    std::map<std::string, Texts> texts_;
};

}  // namespace i18n
