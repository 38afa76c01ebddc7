/*
 * Lets the user pick a reason from a database list and confirm that a load is to be cancelled.
 * MotivoCancelamento runs the dialog modally, showing it loads the reasons, and the OK handler
 * checks the choice and asks for confirmation before it sets the modal result. The reason's key is
 * read from the combo box after the dialog has closed.
 */
#include "loads/U_InformaMotivoCancelamento.h"

#include "framework/ToolBarStrip.h"
#include "loads/U_Romaneio.h"
#include "platform/db/Convert.h"
#include "platform/db/Field.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/Label.h"

TF_InformaMotivoCancelamento* F_InformaMotivoCancelamento = nullptr;

TF_InformaMotivoCancelamento::TF_InformaMotivoCancelamento(forms::Component* owner, std::string name)
    : TF_Single_Form5(owner, std::move(name)) {
    setCaption("Informe o Motivo do Cancelamento");
    setBorderStyle(forms::BorderStyle::single);
    setBounds(0, 0, 420, 150);

    B_OK = toolBarButton(*this, ToolBar1, "B_OK", "&OK", 70, ToolBar1->height());
    B_OK->setHint("Cancelar Romaneio");
    B_Cancela = toolBarButton(*this, ToolBar1, "B_Cancela", "&Cancela", 70, ToolBar1->height());
    B_Cancela->setHint("Cancelar Romaneio");
    // OK and Cancela take the place of the inherited exit button, which is both hidden and
    // disabled; its handler still ends the dialog as a cancel.
    B_Sair->setVisible(false);
    B_Sair->setEnabled(false);

    Q_Motivo.setDatabaseName("Data_Base");
    Q_Motivo.sql().setText(
        "SELECT * FROM ORVEX_VEN.MOTIVO_CANCELAMENTO_ROMANEIO /*PRG # 4232*/ ORDER BY ID_MOTIVO_CANCELAMENTO ASC");

    Label1 = new forms::Label(this, this, "Label1", "Motivo");
    Label1->setBounds(16, 78, 60, 16);
    DBLKMotivo = new forms::DBLookupComboBox(this, this, "DBLKMotivo");
    DBLKMotivo->setBounds(70, 74, 330, 24);
    // The user sees DESCRICAO, while keyValue() yields the ID_MOTIVO_CANCELAMENTO of the chosen
    // row.
    DBLKMotivo->setListSource(&DS_Motivo);
    DBLKMotivo->setKeyField("ID_MOTIVO_CANCELAMENTO");
    DBLKMotivo->setListField("DESCRICAO");

    onShow = [this](forms::Component* sender) { FormShow(sender); };
    B_OK->onClick = [this](forms::Component* sender) { B_OKClick(sender); };
    B_Cancela->onClick = [this](forms::Component* sender) { B_CancelaClick(sender); };
    B_Sair->onClick = [this](forms::Component* sender) { B_SairClick(sender); };
}

// The data source is a member and is destroyed right after this body, before the base class.
// Detaching it first keeps the combo box from holding a pointer to a destroyed object.
TF_InformaMotivoCancelamento::~TF_InformaMotivoCancelamento() { DBLKMotivo->setListSource(nullptr); }

double TF_InformaMotivoCancelamento::MotivoCancelamento() {
    if (showModal() != forms::mrOk) return 0;
    const db::Value motivo = DBLKMotivo->keyValue();
    // A cancelled dialog and a null key both give 0, so a caller must take 0 as "do not cancel".
    return db::isNull(motivo) ? 0 : db::toFloat(motivo, "ID_MOTIVO_CANCELAMENTO");
}

void TF_InformaMotivoCancelamento::FormShow(forms::Component* sender) {
    TF_Single_Form5::FormShow(sender);
    // Closing first forces a fresh read, so reasons added since the last show appear.
    Q_Motivo.close();
    Q_Motivo.open();
}

void TF_InformaMotivoCancelamento::B_OKClick(forms::Component*) {
    // Key and text are both checked, so a key left over behind a blank text does not count as a
    // choice.
    if (db::isNull(DBLKMotivo->keyValue()) || db::trimmed(DBLKMotivo->text()).empty()) {
        forms::messageDlg("Por favor, informe o Motivo do Cancelamento!", forms::MsgKind::error,
                          {forms::MsgButton::ok});
        return;
    }
    // The list that opened the dialog, else the one the host opened.
    TF_Romaneio* lista = dynamic_cast<TF_Romaneio*>(owner());
    if (!lista) lista = F_Romaneio;
    // The number comes from the current row of the list and serves only the question; without a
    // list the question is asked with no number.
    const std::string numero = lista ? lista->Q_Romaneio.fieldByName("SEQUENCIAL_ROMANEIO").asString() : "";
    const int resposta =
        forms::dialogService().messageBox("Confirma o Cancelamento do Romaneio " + numero + "?", "Cancelar Romaneio",
                                          forms::mb::yesNo | forms::mb::iconQuestion);
    // Answering No does not return to the dialog: it closes as a cancel, and the chosen reason is
    // dropped.
    setModalResult(resposta == forms::mrYes ? forms::mrOk : forms::mrCancel);
}

void TF_InformaMotivoCancelamento::B_CancelaClick(forms::Component*) { setModalResult(forms::mrCancel); }
void TF_InformaMotivoCancelamento::B_SairClick(forms::Component*) { setModalResult(forms::mrCancel); }
