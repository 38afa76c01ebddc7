// The load form's sanitary-certificate tab: the national sanitary
// certificate numbers that go with the load, one row each, stored as soon
// as a row is posted, independently of the load's own save.
#include "dbutil/U_Global_Library.h"
#include "loads/U_Romaneio_Detalhe.h"
#include "loads/U_Romaneio_DetalheApoio.h"
#include "platform/db/DatasetError.h"
#include "platform/db/Field.h"
#include "platform/forms/Application.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/PageControl.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridColumn.h"

using namespace romaneio_detalhe;

namespace {

// Key code that DBGrid2KeyDown compares with to post the row being typed.
constexpr forms::Key kF3 = 114;

// A number made only of blanks counts as empty too, which is wider than the plain null test in
// Q_CertificadoBeforePost.
bool vazio(const db::Field& f) { return f.isNull() || db::trimmed(f.asString()).empty(); }

}  // namespace

// Sets up the query, its three write statements and the tab's controls. The dataset events do the
// real work: the insert event fills the keys, the one before the post turns away a row without a
// number, and the one after it writes to the database.
void TF_Romaneio_Detalhe::criaCertificado() {
    Q_Certificado.sql().setText(
        "SELECT /*PRG # 4233*/ * FROM ORVEX_VEN.ROMANEIO_CERTIFICADO WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO");
    // A post then only changes the local cache; nothing reaches the table until applyUpdates,
    // which is why posting and deleting each call it.
    Q_Certificado.setCachedUpdates(true);
    UpdateSQLCertificado.insertSql().setText(
        "INSERT INTO ORVEX_VEN.ROMANEIO_CERTIFICADO (ID_ROMANEIO_CERTIFICADO, SEQUENCIAL_ROMANEIO, "
        "CERTIFICADO_SANITARIO_NACIONAL) VALUES (:ID_ROMANEIO_CERTIFICADO, :SEQUENCIAL_ROMANEIO, "
        ":CERTIFICADO_SANITARIO_NACIONAL)");
    // The OLD_ parameter holds the key as it was read, so the row is still found if the key itself
    // was changed.
    UpdateSQLCertificado.modifySql().setText(
        "UPDATE ORVEX_VEN.ROMANEIO_CERTIFICADO SET ID_ROMANEIO_CERTIFICADO = :ID_ROMANEIO_CERTIFICADO, "
        "SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO, CERTIFICADO_SANITARIO_NACIONAL = :CERTIFICADO_SANITARIO_NACIONAL "
        "WHERE ID_ROMANEIO_CERTIFICADO = :OLD_ID_ROMANEIO_CERTIFICADO");
    UpdateSQLCertificado.deleteSql().setText(
        "DELETE FROM ORVEX_VEN.ROMANEIO_CERTIFICADO WHERE ID_ROMANEIO_CERTIFICADO = :OLD_ID_ROMANEIO_CERTIFICADO "
        "AND SEQUENCIAL_ROMANEIO = :OLD_SEQUENCIAL_ROMANEIO");
    Q_Certificado.setUpdateObject(&UpdateSQLCertificado);
    Q_Certificado.afterInsert = [this](db::Dataset& d) { Q_CertificadoAfterInsert(d); };
    Q_Certificado.beforePost = [this](db::Dataset& d) { Q_CertificadoBeforePost(d); };
    Q_Certificado.afterPost = [this](db::Dataset& d) { Q_CertificadoAfterPost(d); };

    pnlBotoesCertificado = new forms::Panel(this, TabSheetCSN, "pnlBotoesCertificado");
    pnlBotoesCertificado->setAlign(forms::Align::bottom);
    pnlBotoesCertificado->setBounds(0, 0, 880, 32);
    btn_Adiciona = new forms::Button(this, pnlBotoesCertificado, "btn_Adiciona", "Adicionar");
    btn_Adiciona->setBounds(4, 4, 90, 24);
    btn_Adiciona->onClick = [this](forms::Component* s) { btn_AdicionaClick(s); };
    btn_excluir = new forms::Button(this, pnlBotoesCertificado, "btn_excluir", "Excluir");
    btn_excluir->setBounds(98, 4, 90, 24);
    btn_excluir->onClick = [this](forms::Component* s) { btn_excluirClick(s); };

    DBGrid2 = new grid::DataGrid(this, TabSheetCSN, "DBGrid2");
    DBGrid2->setAlign(forms::Align::left);
    DBGrid2->setBounds(0, 0, 320, 300);
    DBGrid2->setDataSource(&DS_Certificado);
    grid::GridColumn& csn = DBGrid2->createColumn("DBGrid2CSN", "CERTIFICADO_SANITARIO_NACIONAL");
    csn.setCaption("CSN");
    csn.setWidth(280);
    DBGrid2->onKeyDown = [this](forms::Component* s, forms::Key& k, forms::ShiftState sh) { DBGrid2KeyDown(s, k, sh); };
}

// The sequence is advanced as soon as the row is created, so cancelling it leaves a gap in the
// ids. The load's number is copied from the header at that moment and has to be there already.
void TF_Romaneio_Detalhe::Q_CertificadoAfterInsert(db::Dataset& d) {
    d.fieldByName("ID_ROMANEIO_CERTIFICADO")
        .setAsFloat(RetornaProximoValorSequencia("ORVEX_VEN.SQ_ROMANEIO_CERTIFICADO"));
    d.fieldByName("SEQUENCIAL_ROMANEIO").setValue(romaneio().fieldByName("SEQUENCIAL_ROMANEIO").value());
}

// A row whose number is null is dropped instead of stored, and the Abort stops the post before
// Q_CertificadoAfterPost could write it.
void TF_Romaneio_Detalhe::Q_CertificadoBeforePost(db::Dataset& d) {
    if (!d.fieldByName("CERTIFICADO_SANITARIO_NACIONAL").isNull()) return;
    d.cancel();
    throw db::Abort();
}

void TF_Romaneio_Detalhe::Q_CertificadoAfterPost(db::Dataset&) {
    Q_Certificado.applyUpdates();
    // Clears the applied changes from the cache; otherwise the next applyUpdates would find them
    // still pending.
    Q_Certificado.commitUpdates();
}

void TF_Romaneio_Detalhe::btn_AdicionaClick(forms::Component*) {
    // Goes before the append because Q_CertificadoAfterInsert reads the load's number from the
    // header as soon as the row is created.
    GravaEReedita();
    Q_Certificado.append();
    if (DBGrid2->canFocus()) DBGrid2->setFocus();
    DBGrid2->setFocusedColumn(0);
}

// Removes the focused row without asking. A stored row goes from the table at once and does not
// wait for the load's save.
void TF_Romaneio_Detalhe::btn_excluirClick(forms::Component*) {
    if (!Q_Certificado.active() || Q_Certificado.isEmpty()) {
        forms::application().messageBox("Não existe nenhum registro para ser excluído!", ".:: Advertência ::.",
                                        forms::mb::iconWarning);
        return;
    }
    // A row still being inserted was never written, so cancelling it is enough and no DELETE is
    // sent.
    if (Q_Certificado.state() == db::DatasetState::Insert) {
        Q_Certificado.cancel();
        return;
    }
    Q_Certificado.deleteRecord();
    Q_Certificado.applyUpdates();
    Q_Certificado.commitUpdates();
}

void TF_Romaneio_Detalhe::DBGrid2KeyDown(forms::Component*, forms::Key& key, forms::ShiftState) {
    if (!Q_Certificado.active()) return;
    // F3 posts only when a number is filled in, so the null check before the post is not
    // triggered; the row is stored by Q_CertificadoAfterPost.
    if (key == kF3 && Q_Certificado.editing() && !vazio(Q_Certificado.fieldByName("CERTIFICADO_SANITARIO_NACIONAL")))
        Q_Certificado.post();
    // After an F3 post the dataset has left the insert state, so a new row opens for the next
    // number. While a new row is still being typed, no second one is added.
    if (Q_Certificado.state() != db::DatasetState::Insert) Q_Certificado.append();
    DBGrid2->setFocusedColumn(0);
}

// Settles the focused row only: without a number it is removed, and with one a pending edit is
// posted. Rows posted earlier were already written.
void TF_Romaneio_Detalhe::GravaCertificado() {
    if (!Q_Certificado.active() || Q_Certificado.isEmpty()) return;
    if (vazio(Q_Certificado.fieldByName("CERTIFICADO_SANITARIO_NACIONAL"))) {
        // A new row is only dropped; a stored one whose number was cleared goes.
        const bool novo = Q_Certificado.state() == db::DatasetState::Insert;
        // The state had to be read before this call, because afterwards it no longer tells whether
        // the row was new.
        Q_Certificado.deleteRecord();
        if (!novo) {
            Q_Certificado.applyUpdates();
            Q_Certificado.commitUpdates();
        }
        return;
    }
    // The post leads to Q_CertificadoAfterPost, which writes the row; a row that is merely being
    // viewed needs nothing.
    if (Q_Certificado.editing()) Q_Certificado.post();
}
