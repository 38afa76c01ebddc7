#include "platform/forms/Component.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records its name in a shared list when it goes.
class Probe : public forms::Component {
public:
    Probe(Component* owner, std::string name, std::vector<std::string>& log)
        : Component(owner, std::move(name)),
          log_(log) {}
    ~Probe() override { log_.push_back(name()); }

private:
    std::vector<std::string>& log_;
};

// An owner's own destructor runs first, then its components go, the last
// created first, each with its own components.
TEST(Component, OwnerFreesOwnedComponentsLastCreatedFirst) {
    std::vector<std::string> freed;
    auto* owner = new Probe(nullptr, "F_Owner", freed);
    new Probe(owner, "Q_Dados", freed);
    auto* panel = new Probe(owner, "Panel1", freed);
    new Probe(panel, "B_OK", freed);
    new Probe(owner, "DS_Dados", freed);
    ASSERT_EQ(owner->componentCount(), 3);
    EXPECT_EQ(owner->component(1), panel);

    forms::Component::destroy(owner);
    EXPECT_EQ(freed, (std::vector<std::string>{"F_Owner", "DS_Dados", "Panel1", "B_OK", "Q_Dados"}));
}

TEST(Component, FreedComponentLeavesItsOwnerAndIsFoundByNameIgnoringCase) {
    std::vector<std::string> freed;
    forms::Component owner(nullptr, "F_Owner");
    auto* edit = new Probe(&owner, "E_Codigo", freed);
    new Probe(&owner, "E_Nome", freed);
    EXPECT_EQ(owner.findComponent("e_codigo"), edit);
    EXPECT_EQ(owner.findComponent("E_Outro"), nullptr);

    delete edit;
    ASSERT_EQ(owner.componentCount(), 1);
    EXPECT_EQ(owner.component(0)->name(), "E_Nome");
}

}  // namespace
