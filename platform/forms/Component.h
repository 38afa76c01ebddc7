#pragma once
// The root of everything a window is made of: a named object with an owner.
// The owner keeps its components in creation order and frees them when it is
// freed itself (the last created first, so that later components may lean on
// earlier ones until they go).
#include <string>
#include <vector>

namespace forms {

class Component {
public:
    explicit Component(Component* owner = nullptr, std::string name = {});
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // The class name as the windows' code refers to it ("TEdit", "TSpeedButton").
    virtual std::string className() const { return "TComponent"; }

    Component* owner() const { return owner_; }
    const std::vector<Component*>& components() const { return components_; }
    int componentCount() const { return int(components_.size()); }
    Component* component(int index) const { return components_.at(std::size_t(index)); }
    // The owned component of that name (case-insensitive), or nullptr.
    Component* findComponent(const std::string& name) const;

    // Moves the component to another owner (nullptr: none).
    void setOwner(Component* owner);

    // A free-form number the windows keep on any component.
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // Text properties by name ("Caption", "Hint", "Text"), for translations
    // and generic code. Returns false when the component has no such property.
    virtual bool setTextProperty(const std::string& property, const std::string& value);
    virtual bool textProperty(const std::string& property, std::string& value) const;

    // Frees every owned component, the last created first.
    void destroyComponents();

    // Frees a component, letting it run its destruction events first.
    static void destroy(Component* component);

protected:
    // Runs before the destructors, while the whole object is still alive.
    virtual void beforeDestruction() {}

private:
    void insert(Component* child);
    void remove(Component* child);

    Component* owner_ = nullptr;
    std::string name_;
    std::vector<Component*> components_;
    int tag_ = 0;
    bool destroying_ = false;
};

}  // namespace forms
