/*
 * Keeps the ownership tree: insert and remove change the owner's list and the child's back pointer
 * together, and destruction runs down the tree through destroy.
 */
#include "platform/forms/Component.h"

#include "platform/db/Convert.h"

#include <algorithm>

namespace forms {

Component::Component(Component* owner, std::string name) : name_(std::move(name)) {
    if (owner) owner->insert(this);
}

Component::~Component() {
    destroyComponents();
    if (owner_) owner_->remove(this);
}

// Looks at direct components only; with duplicate names the earliest created wins.
Component* Component::findComponent(const std::string& name) const {
    for (Component* c : components_)
        if (db::sameName(c->name(), name)) return c;
    return nullptr;
}

void Component::setOwner(Component* owner) {
    if (owner == owner_) return;
    // Leaving the old owner comes first, because remove resets owner_ to nullptr.
    if (owner_) owner_->remove(this);
    if (owner) owner->insert(this);
}

bool Component::setTextProperty(const std::string&, const std::string&) { return false; }
bool Component::textProperty(const std::string&, std::string&) const { return false; }

// Each destructor takes its component off this list, which moves the loop on.
void Component::destroyComponents() {
    while (!components_.empty()) destroy(components_.back());
}

void Component::destroy(Component* component) {
    if (!component || component->destroying_) return;
    // Set before the hook runs, so a destroy call from inside beforeDestruction returns at once
    // instead of deleting twice.
    component->destroying_ = true;
    component->beforeDestruction();
    delete component;
}

void Component::insert(Component* child) {
    components_.push_back(child);
    child->owner_ = this;
}

void Component::remove(Component* child) {
    components_.erase(std::remove(components_.begin(), components_.end(), child), components_.end());
    child->owner_ = nullptr;
}

}  // namespace forms
