// Saved check-box states per user and form.
#include "dbutil/U_Global_Library.h"
#include "platform/db/Convert.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/Form.h"
#include "platform/forms/testing/QtTestApp.h"
#include "tests/dbutil/DbutilDatabase.h"

#include <gtest/gtest.h>

namespace {

// The boxes sit at different depths: CB_Liberados directly in the group, CB_Expedidos and
// CB_Cancelados in a panel inside it, and CB_Fora on the form beside the group. Saving and loading
// take the group, so CB_Fora is the control that must stay untouched.
class Preferences : public dbutil::test::DbutilDatabase {
protected:
    void SetUp() override {
        DbutilDatabase::SetUp();
        forms::testing::ensureQtApplication();
        form = std::make_unique<forms::Form>(nullptr, "F_Filtro");
        group = new forms::GroupBox(form.get(), form.get(), "GB_Opcoes");
        inner = new forms::Panel(form.get(), group, "P_Interno");
        liberados = new forms::CheckBox(form.get(), group, "CB_Liberados");
        expedidos = new forms::CheckBox(form.get(), inner, "CB_Expedidos");
        cancelados = new forms::CheckBox(form.get(), inner, "CB_Cancelados");
        outside = new forms::CheckBox(form.get(), form.get(), "CB_Fora");
    }
    // Arguments follow the order liberados, expedidos, cancelados, the same as in states().
    void set(bool a, bool b, bool c) {
        liberados->setChecked(a);
        expedidos->setChecked(b);
        cancelados->setChecked(c);
    }
    std::vector<bool> states() const { return {liberados->checked(), expedidos->checked(), cancelados->checked()}; }
    // Reads what is stored for the current user and the given form. The marker for a missing row
    // keeps that case apart from an empty preference.
    std::string saved(const std::string& formName) {
        auto rs = exec("SELECT PREFERENCIA FROM ORVEX.PREFERENCIA_USUARIO WHERE USERNAME = USER AND FORM = :F",
                       {{"F", db::Value(formName)}});
        if (rs.rows.empty()) return "<none>";
        const db::Value& v = rs.rows[0][0];
        return std::holds_alternative<db::Blob>(v) ? std::get<db::Blob>(v).bytes : db::toText(v);
    }

    std::unique_ptr<forms::Form> form;
    forms::GroupBox* group;
    forms::Panel* inner;
    forms::CheckBox *liberados, *expedidos, *cancelados, *outside;
};

TEST_F(Preferences, SavedStatesComeBackAtAnyDepth) {
    set(true, false, true);
    GravaPreferenciaUsuario("TF_Romaneio", *group);
    // Each box is a section with one Checked line and a blank line after it. The inner panel was
    // created before CB_Liberados, and its two boxes are written first.
    EXPECT_EQ(saved("TF_Romaneio"),
              "[CB_Expedidos]\r\nChecked=False\r\n\r\n[CB_Cancelados]\r\nChecked=True\r\n\r\n"
              "[CB_Liberados]\r\nChecked=True\r\n\r\n");
    set(false, true, false);
    // Loading is expected to leave this box checked, since it was neither saved nor is inside the
    // group.
    outside->setChecked(true);
    CarregaPreferenciaUsuario("TF_Romaneio", *group);
    EXPECT_EQ(states(), (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(outside->checked());  // not in the group

    // Saving again updates the one row of the user and form.
    set(false, false, false);
    GravaPreferenciaUsuario("TF_Romaneio", *group);
    EXPECT_EQ(db::toText(value("SELECT COUNT(*) FROM ORVEX.PREFERENCIA_USUARIO")), "1");
    set(true, true, true);
    // A stored False is applied as well: all three boxes are checked before the call and cleared
    // by it.
    CarregaPreferenciaUsuario("TF_Romaneio", *group);
    EXPECT_EQ(states(), (std::vector<bool>{false, false, false}));
}

TEST_F(Preferences, NothingSavedLeavesTheBoxesAndFormsAreKeptApart) {
    set(true, false, true);
    GravaPreferenciaUsuario("TF_Pedido", *group);
    set(false, true, false);
    CarregaPreferenciaUsuario("TF_Romaneio", *group);
    EXPECT_EQ(states(), (std::vector<bool>{false, true, false}));
    // The form name matches but the user does not, so this row must not be picked up.
    exec(
        "INSERT INTO ORVEX.PREFERENCIA_USUARIO (ID_PREFERENCIA_USUARIO, USERNAME, FORM, PREFERENCIA) "
        "VALUES (99, 'OUTRO', 'TF_Romaneio', NULL)");
    CarregaPreferenciaUsuario("TF_Romaneio", *group);
    EXPECT_EQ(states(), (std::vector<bool>{false, true, false}));
}

TEST_F(Preferences, ValuesThatAreNotBooleanAreIgnored) {
    // Section, key and value are matched without regard to case, so the first box becomes checked.
    // The value talvez is no boolean and the third section has no Checked key, so those two boxes
    // keep their state: false, true, true turns into true, true, true.
    const std::string ini =
        "[cb_liberados]\r\nchecked=true\r\n[CB_Expedidos]\r\nChecked=talvez\r\n"
        "[CB_Cancelados]\r\nOutra=1\r\n";
    exec(
        "INSERT INTO ORVEX.PREFERENCIA_USUARIO (ID_PREFERENCIA_USUARIO, USERNAME, FORM, PREFERENCIA) "
        "VALUES (1, USER, 'TF_Romaneio', :P)",
        {{"P", db::Blob{ini}, db::DataType::Blob}});
    set(false, true, true);
    CarregaPreferenciaUsuario("TF_Romaneio", *group);
    EXPECT_EQ(states(), (std::vector<bool>{true, true, true}));
}

TEST_F(Preferences, DataAwareCheckBoxesAreNotPreferences) {
    // Placed in the group itself, so it is left out because of its kind and not its position.
    auto* bound = new forms::DBCheckBox(form.get(), group, "DBCB_Liberado");
    (void)bound;
    GravaPreferenciaUsuario("TF_Romaneio", *group);
    EXPECT_EQ(saved("TF_Romaneio").find("DBCB_Liberado"), std::string::npos);
}

}  // namespace
