// Enabling by hand an order whose customer's registry consultation failed:
// an entitled user logs in again and gives a reason; the order is marked
// enabled by the user ("F") and the reason becomes a customer occurrence.
#include "framework/U_Login_Confirmacao.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "orders/U_MotivoSintegra.h"
#include "platform/core/ScopeGuard.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/forms/Application.h"
#include "platform/forms/Button.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/Label.h"
#include "platform/forms/Memo.h"

// Passes the order through a row of gates, each of which can end the handler: the situation
// already stored, the right of the database user, a new login and the reason. Past the last one it
// changes the label, the field and the button, wraps OnCommit so that the occurrence is registered
// along with the save, and calls Grava. Scope guards destroy both dialogs and restore the hook on
// every way out. If the save fails, the screen is restored and the exception goes on to the
// caller.
void TF_DigitacaoPedidoDetalhe::btnHabilitaPedidoClick(forms::Component*) {
    const std::string situacao = campoTexto("SITUACAO_SINTEGRA");
    if (situacao == "B" || situacao == "H" || situacao == "F") {
        forms::messageDlg("Não é possivel Habilitar o pedido por que o pedido esta com a situação: " +
                              txtSituacaoConsultaSefaz->caption(),
                          forms::MsgKind::warning, {forms::MsgButton::ok});
        return;
    }
    {
        db::Query direito;
        direito.setDatabaseName("Data_Base");
        // USER is the account of the database session, so the right is checked for whoever is
        // connected before the login dialog opens.
        direito.sql().setText(
            " SELECT f.libera_pedido_sem_sintegra, f.username \n"
            "   FROM orvex_rh.funcionario f       \n"
            "  WHERE username =  trim(user)         ");
        direito.open();
        // A missing row leaves the pointer null, so no employee row, a null flag and any value
        // other than 1 are refused alike.
        const db::Field* libera = direito.isEmpty() ? nullptr : &direito.fieldByName("LIBERA_PEDIDO_SEM_SINTEGRA");
        if (!libera || libera->isNull() || libera->asFloat() != 1) {
            forms::messageDlg("Usuário sem permissão para Habilitar o Pedido", forms::MsgKind::warning,
                              {forms::MsgButton::ok});
            throw db::Abort();
        }
    }

    auto* login = forms::Form::create<TF_Login_Confirmacao>(this);
    F_Login_Confirmacao = login;
    const auto liberaLogin = core::onScopeExit([login] {
        forms::Component::destroy(login);
        F_Login_Confirmacao = nullptr;
    });
    login->showModal();
    if (!login->conectou) return;

    auto* motivo = forms::Form::create<TF_MotivoSintegra>(&forms::application());
    F_MotivoSintegra = motivo;
    const auto liberaMotivo = core::onScopeExit([motivo] {
        forms::Component::destroy(motivo);
        F_MotivoSintegra = nullptr;
    });
    motivo->showModal();
    if (!motivo->ok) {
        // No reason: the order is saved as it is, still not enabled.
        Grava();
        MainTable->edit();
        return;
    }

    // The situation and its occurrence row are written by one save; a
    // failure puts the label, the field and the button back.
    const std::string legenda = txtSituacaoConsultaSefaz->caption();
    if (MainTable->state() != db::DatasetState::Edit && MainTable->state() != db::DatasetState::Insert)
        MainTable->edit();
    db::Field& campo = MainTable->fieldByName("SITUACAO_SINTEGRA");
    // Kept as a db::Value and not as text, so a null situation can be put back as null.
    const db::Value anterior = campo.value();
    const double cliente = campoNumero("CODIGO_CLIENTE");
    const std::string historico = motivo->Memo1->text();
    txtSituacaoConsultaSefaz->setCaption("HABILITADO PELO USUÁRIO");
    campo.setAsString("F");
    btnHabilitaPedido->setEnabled(false);
    const std::function<void(bool)> gancho = OnCommit;
    // The earlier hook runs first and would be lost for this save if it were not called here. The
    // customer and the reason are captured by value, so the hook doesn't read the form again
    // during the save.
    OnCommit = [this, gancho, cliente, historico](bool exclusao) {
        if (gancho) gancho(exclusao);
        if (!exclusao) RegistraOcorrenciaCliente(cliente, historico);
    };
    // Without the restore, the next ordinary save would register the same occurrence again.
    const auto devolveGancho = core::onScopeExit([this, gancho] { OnCommit = gancho; });
    try {
        Grava();
    } catch (...) {
        txtSituacaoConsultaSefaz->setCaption(legenda);
        // The failed save may have left the dataset outside edit state, and the old value can't be
        // set there.
        if (MainTable->state() != db::DatasetState::Edit && MainTable->state() != db::DatasetState::Insert)
            MainTable->edit();
        MainTable->fieldByName("SITUACAO_SINTEGRA").setValue(anterior);
        btnHabilitaPedido->setEnabled(true);
        throw;
    }
    MainTable->edit();
}
