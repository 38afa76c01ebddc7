// The load form's sanitary certificates over demo load 61000 and its two
// certificates, and load 61002 without any.
#include "LoadFormFixture.h"
#include "platform/grid/DataGrid.h"

namespace loads::test {
namespace {

using Certificado = LoadForm;

// The stored count is traced through the test: it starts at 2, stays 2 after an empty row, becomes
// 3 once a filled row is saved, and returns to 2 when a stored row loses its number.
TEST_F(Certificado, AnEmptyRowIsNeverStored) {
    // Counts the rows in the table itself, because recordCount() only tells what the dataset
    // holds. The count comes back as text, so it is compared with "2" and not 2.
    const auto guardados = [&] {
        return text("SELECT COUNT(*) FROM ORVEX_VEN.ROMANEIO_CERTIFICADO WHERE SEQUENCIAL_ROMANEIO = 61000");
    };
    open(61000, [&](TF_Romaneio_Detalhe& d) {
        EXPECT_TRUE(d.TabSheetCSN->tabVisible());
        EXPECT_EQ(d.Q_Certificado.recordCount(), 2);
        db::Query& c = d.Q_Certificado;

        // The new row already has its load number and its key, yet the post below still treats it
        // as empty, so these two fields do not count as content.
        d.btn_Adiciona->click();
        EXPECT_EQ(c.state(), db::DatasetState::Insert);
        EXPECT_EQ(c.fieldByName("SEQUENCIAL_ROMANEIO").asInteger(), 61000);
        EXPECT_FALSE(c.fieldByName("ID_ROMANEIO_CERTIFICADO").isNull());
        EXPECT_THROW(c.post(), db::Abort);
        EXPECT_EQ(c.state(), db::DatasetState::Browse);
        EXPECT_EQ(c.recordCount(), 2);

        // The load's save drops an empty row being typed and posts a filled one.
        c.append();
        d.B_GravaClick(d.B_Grava);
        EXPECT_EQ(c.recordCount(), 2);
        EXPECT_EQ(guardados(), "2");
        d.MainTable->edit();
        c.append();
        c.fieldByName("CERTIFICADO_SANITARIO_NACIONAL").setAsString("CSN-61000-C");
        d.B_GravaClick(d.B_Grava);
        EXPECT_EQ(guardados(), "3") << "stored with the load's save";
        EXPECT_EQ(text("SELECT COUNT(*) FROM ORVEX_VEN.ROMANEIO_CERTIFICADO WHERE CERTIFICADO_SANITARIO_NACIONAL = "
                       "'CSN-61000-C'"),
                  "1");

        // A stored row whose number was cleared goes with the save.
        d.MainTable->edit();
        // Stops the test if the row is not found, since the edit below would otherwise clear the
        // number of whichever certificate is current.
        ASSERT_TRUE(c.locate("CERTIFICADO_SANITARIO_NACIONAL", {db::Value(std::string("CSN-61000-A"))}));
        c.edit();
        c.fieldByName("CERTIFICADO_SANITARIO_NACIONAL").clear();
        d.B_GravaClick(d.B_Grava);
        EXPECT_EQ(guardados(), "2");
    });
}

TEST_F(Certificado, KeysInTheGridStartAndStoreRows) {
    open(61002, [&](TF_Romaneio_Detalhe& d) {
        db::Query& c = d.Q_Certificado;
        ASSERT_TRUE(c.isEmpty());
        forms::Key tecla = 'A';
        d.DBGrid2KeyDown(d.DBGrid2, tecla, {});
        EXPECT_EQ(c.state(), db::DatasetState::Insert) << "any key starts a row";

        c.fieldByName("CERTIFICADO_SANITARIO_NACIONAL").setAsString("CSN-61002-A");
        forms::Key f3 = 114;
        d.DBGrid2KeyDown(d.DBGrid2, f3, {});
        EXPECT_EQ(text("SELECT CERTIFICADO_SANITARIO_NACIONAL FROM ORVEX_VEN.ROMANEIO_CERTIFICADO "
                       "WHERE SEQUENCIAL_ROMANEIO = 61002"),
                  "CSN-61002-A")
            << "F3 stores the typed row at once";
        EXPECT_EQ(c.state(), db::DatasetState::Insert) << "and starts the next";
        // Drops the row that F3 started, so that the Insert state checked after Enter can only
        // come from Enter.
        c.cancel();

        // Enter on the grid's last column adds a row.
        d.PageControl1->setActivePage(d.TabSheetCSN);
        // The page is made active before its grid takes the focus, and the assert confirms the
        // focus because the key goes straight to the form's handler and not to the grid.
        d.DBGrid2->setFocus();
        ASSERT_EQ(d.activeControl(), d.DBGrid2);
        char16_t enter = u'\r';
        d.FormKeyPress(&d, enter);
        EXPECT_EQ(c.state(), db::DatasetState::Insert);
        // The handler sets the character to 0 to mark the key as used up.
        EXPECT_EQ(enter, 0);
        c.cancel();
    });
}

TEST_F(Certificado, DeletingRemovesAtOnceAndAnEmptyListOnlyWarns) {
    open(61000, [&](TF_Romaneio_Detalhe& d) {
        // Two clicks take the load from 2 certificates to 1 and then to none, and no answer is
        // scripted for either of them.
        d.btn_excluir->click();
        EXPECT_EQ(text("SELECT COUNT(*) FROM ORVEX_VEN.ROMANEIO_CERTIFICADO WHERE SEQUENCIAL_ROMANEIO = 61000"), "1");
        d.btn_excluir->click();
        EXPECT_TRUE(d.Q_Certificado.isEmpty());
        // The answer is queued before the click, because the message appears while click() is
        // still running.
        ui.answer(forms::mrOk);
        d.btn_excluir->click();
        EXPECT_EQ(ui.lastMessage().text, "Não existe nenhum registro para ser excluído!");
        EXPECT_EQ(ui.lastMessage().caption, ".:: Advertência ::.");
        // Counts without a load filter, so a delete that reached beyond load 61000 would show
        // here.
        EXPECT_EQ(text("SELECT COUNT(*) FROM ORVEX_VEN.ROMANEIO_CERTIFICADO"), "1") << "load 6's stays";
    });
}

}  // namespace
}  // namespace loads::test
