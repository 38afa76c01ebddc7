/*
 * Asks why orders are being taken off a load and, when the load was routed automatically, whether
 * all of them may go at once. MotivoRemocao runs the dialog and returns the reason's key, or 0 for
 * none. The OK handler asks the RomaneioRoteirizado callback about the load and records the user's
 * answer in FRoteirizado, which the caller can read next to the returned reason.
 */
#include "loads/U_InformarMotivoRemocaoPedido.h"

#include "framework/ToolBarStrip.h"
#include "platform/db/Convert.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/Label.h"

TF_InformarMotivoRemocaoPedido* F_InformarMotivoRemocaoPedido = nullptr;

TF_InformarMotivoRemocaoPedido::TF_InformarMotivoRemocaoPedido(forms::Component* owner, std::string name)
    : TF_Single_Form5(owner, std::move(name)) {
    setCaption("Informe o Motivo da Remoção de Pedidos Romaneio");
    setBorderStyle(forms::BorderStyle::single);
    setBounds(0, 0, 460, 150);

    B_OK = toolBarButton(*this, ToolBar1, "B_OK", "&OK", 70, ToolBar1->height());
    B_Cancela = toolBarButton(*this, ToolBar1, "B_Cancela", "&Cancela", 70, ToolBar1->height());
    B_Cancela->setHint("Fechar a tela");
    // The inherited exit button gives way to B_OK and B_Cancela, though it shares the cancel
    // handler.
    B_Sair->setVisible(false);
    B_Sair->setEnabled(false);

    Q_MotivoRemocaoPedido.setDatabaseName("Data_Base");
    Q_MotivoRemocaoPedido.sql().setText("SELECT * FROM ORVEX_VEN.MOTIVO_REMOCAO_ROM_PEDIDO");

    Label1 = new forms::Label(this, this, "Label1", "Motivo");
    Label1->setBounds(16, 78, 60, 16);
    DBLKMotivo = new forms::DBLookupComboBox(this, this, "DBLKMotivo");
    DBLKMotivo->setBounds(70, 74, 370, 24);
    DBLKMotivo->setListSource(&DS_MotivoRemocaoPedido);
    DBLKMotivo->setKeyField("ID_MOTIVO_REMOCAO_ROM_PEDIDO");
    DBLKMotivo->setListField("DESCRICAO");

    onCreate = [this](forms::Component* s) { FormCreate(s); };
    onShow = [this](forms::Component* s) { FormShow(s); };
    B_OK->onClick = [this](forms::Component* s) { B_OKClick(s); };
    B_Cancela->onClick = [this](forms::Component* s) { B_SairClick(s); };
    B_Sair->onClick = [this](forms::Component* s) { B_SairClick(s); };
}

TF_InformarMotivoRemocaoPedido::~TF_InformarMotivoRemocaoPedido() {
    // The combo box must let go of the data source here, as that member is gone before the base
    // class destructor runs.
    DBLKMotivo->setListSource(nullptr);
    // The global is cleared only when it points to this instance, so destroying a second dialog
    // leaves the first one reachable.
    if (F_InformarMotivoRemocaoPedido == this) F_InformarMotivoRemocaoPedido = nullptr;
}

void TF_InformarMotivoRemocaoPedido::FormCreate(forms::Component*) { FRoteirizado = false; }

// FRoteirizado has a meaning only when the result is not 0, because leaving through the cancel
// button does not reset it.
double TF_InformarMotivoRemocaoPedido::MotivoRemocao() {
    if (showModal() != forms::mrOk) return 0;
    const db::Value motivo = DBLKMotivo->keyValue();
    return db::isNull(motivo) ? 0 : db::toFloat(motivo, "ID_MOTIVO_REMOCAO_ROM_PEDIDO");
}

void TF_InformarMotivoRemocaoPedido::FormShow(forms::Component* sender) {
    TF_Single_Form5::FormShow(sender);
    // Reopening on each show picks up changes made to the reasons in the meantime.
    Q_MotivoRemocaoPedido.close();
    Q_MotivoRemocaoPedido.open();
}

void TF_InformarMotivoRemocaoPedido::B_OKClick(forms::Component*) {
    // A blank text counts as no reason even if the combo box still holds a key, and the dialog
    // stays open for another try.
    if (db::isNull(DBLKMotivo->keyValue()) || db::trimmed(DBLKMotivo->text()).empty()) {
        forms::messageDlg("Por favor, informe o Motivo do Cancelamento!", forms::MsgKind::error,
                          {forms::MsgButton::ok});
        return;
    }
    // The callback is optional and is tested before the call. When it is not set, or says the load
    // was not routed, OK closes at once without a further question.
    if (!RomaneioRoteirizado || !RomaneioRoteirizado()) {
        FRoteirizado = false;
        setModalResult(forms::mrOk);
        return;
    }
    const forms::ModalResult resposta = forms::messageDlg(
        "Não é permitido remover individualmente os pedidos desse Romaneio porque ele foi roteirizado "
        "automaticamente. Será necessário remover TODOS os pedidos de uma só vez. Confirma a operação?",
        forms::MsgKind::confirmation, {forms::MsgButton::yes, forms::MsgButton::no});
    // Yes gives true and mrOk together; any other answer gives false and mrCancel, so refusing to
    // remove all orders removes none through this dialog's result.
    FRoteirizado = resposta == forms::mrYes;
    setModalResult(FRoteirizado ? forms::mrOk : forms::mrCancel);
}

void TF_InformarMotivoRemocaoPedido::B_SairClick(forms::Component*) { setModalResult(forms::mrCancel); }
