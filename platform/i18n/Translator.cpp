/*
 * Keeps the texts of component properties in step with the active language. A change on a
 * dispatcher runs through its linked translators, each of which looks up its target components by
 * name and sets their text. Dispatcher and translator hold plain pointers to each other, so both
 * destructors undo the link through setDispatcher.
 */
#include "platform/i18n/Translator.h"

#include "platform/db/Convert.h"

#include <algorithm>
#include <stdexcept>

namespace i18n {
namespace {

// An owner's direct components are tried before any subtree; after that the first child whose
// subtree holds the name wins, however deep the match lies.
forms::Component* findDeep(const forms::Component& owner, const std::string& name) {
    if (forms::Component* c = owner.findComponent(name)) return c;
    for (forms::Component* child : owner.components())
        if (forms::Component* c = findDeep(*child, name)) return c;
    return nullptr;
}

void requireKnown(int language) {
    if (language < 1 || language > languageCount)
        throw std::out_of_range("Unknown language " + std::to_string(language));
}

Dispatcher*& installedMain() {
    static Dispatcher* main = nullptr;
    return main;
}

}  // namespace

Dispatcher* mainDispatcher() { return installedMain(); }
void setMainDispatcher(Dispatcher* dispatcher) { installedMain() = dispatcher; }

Dispatcher::Dispatcher(forms::Component* owner, std::string name) : Component(owner, std::move(name)) {}

// Each setDispatcher(nullptr) erases that translator from translators_, which is what ends the
// loop.
Dispatcher::~Dispatcher() {
    if (installedMain() == this) installedMain() = nullptr;
    while (!translators_.empty()) translators_.back()->setDispatcher(nullptr);
}

void Dispatcher::setActiveLanguage(int language) {
    // Checked before active_ changes, so an unknown language throws with everything left as it
    // was.
    requireKnown(language);
    active_ = language;
    for (Translator* t : translators_) t->applyLanguage(language);
}

Translator::Translator(forms::Component* owner, std::string name, Dispatcher* dispatcher)
    : Component(owner, std::move(name)) {
    setDispatcher(dispatcher);
}

Translator::~Translator() { setDispatcher(nullptr); }

void Translator::setDispatcher(Dispatcher* dispatcher) {
    // Leaving the old list first means that linking again to the same dispatcher still gives one
    // entry.
    if (dispatcher_) {
        auto& list = dispatcher_->translators_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    dispatcher_ = dispatcher;
    if (dispatcher_) {
        dispatcher_->translators_.push_back(this);
        applyLanguage(dispatcher_->activeLanguage());
    }
}

void Translator::addProperty(const std::string& componentName, const std::string& property, const Texts& texts) {
    // The entry is kept even when no component has that name yet; one created later gets its text
    // at the next applyLanguage.
    entries_.push_back({componentName, property, texts});
    if (forms::Component* c = target(componentName)) c->setTextProperty(property, pick(texts, activeLanguage()));
}

void Translator::addText(const std::string& key, const Texts& texts) { texts_[key] = texts; }

forms::Component* Translator::target(const std::string& componentName) const {
    forms::Component* owner = this->owner();
    if (!owner) return nullptr;
    if (componentName.empty() || db::sameName(componentName, owner->name())) return owner;
    return findDeep(*owner, componentName);
}

const std::string& Translator::pick(const Texts& texts, int language) {
    // Languages count from 1 and the array from 0: Spanish (2) reads texts[1], and if that is
    // empty texts[0], the Portuguese, is given.
    const std::string& text = texts[std::size_t(language - 1)];
    return text.empty() ? texts[portuguese - 1] : text;
}

void Translator::applyLanguage(int language) {
    requireKnown(language);
    // Remembered so that activeLanguage() still answers the last language after the translator is
    // unlinked.
    language_ = language;
    for (const Entry& e : entries_)
        if (forms::Component* c = target(e.componentName)) c->setTextProperty(e.property, pick(e.texts, language));
}

std::string Translator::getTextOrDefault(const std::string& key) const {
    const auto it = texts_.find(key);
    return it == texts_.end() ? std::string() : pick(it->second, activeLanguage());
}

}  // namespace i18n
