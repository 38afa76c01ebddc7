/*
 * Decides whether an order of a customer with overdue items may go into a load, in up to three
 * stages: no overdue items, a Yes to the question, then a log-in with the needed right. Each
 * refusal returns false and leaves `usuario` and `data` untouched.
 */
#include "orders/ClienteInadimplente.h"

#include "dbutil/U_Global_Library.h"
#include "framework/U_Login_Confirmacao.h"
#include "platform/core/ScopeGuard.h"
#include "platform/db/DatasetError.h"
#include "platform/db/Field.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/Edit.h"
#include "platform/forms/ScriptError.h"
#include "platform/grid/DisplayFormat.h"

#include <QString>

#include <cmath>
#include <utility>

namespace orders {

bool ConfirmaClienteInadimplente(forms::Component* owner, double codigoCliente, db::Query& titulos,
                                 const std::string& campoVencimento, std::string& usuario, db::DateTime& data) {
    if (titulos.isEmpty()) {
        usuario = RetornaUsuario();
        data = RetornaDataServidor();
        return true;
    }
    // The floor drops the time of day, so 45000.75 becomes day 45000 before formatting.
    const std::string vencimento = grid::formatDateTime(
        db::DateTime{std::floor(titulos.fieldByName(campoVencimento).asDateTime().days)}, "dd/mm/yyyy");
    const std::string pergunta = "O cliente \"" + QString::number(codigoCliente, 'g', 15).toStdString() + " - " +
                                 titulos.fieldByName("RAZAO_SOCIAL").asString() + "\" possui título vencido desde " +
                                 vencimento + ". Confirma a inclusão deste pedido no Romaneio?";
    // Anything but Yes counts as a refusal, including closing the box.
    if (forms::dialogService().messageBox(pergunta, ".:Aviso:.", forms::mb::yesNo | forms::mb::iconQuestion) !=
        forms::mrYes)
        return false;

    F_Login_Confirmacao = forms::Form::create<TF_Login_Confirmacao>(owner);
    // Runs on every way out from here, exceptions included, so the global pointer never keeps
    // pointing at a destroyed form.
    const auto libera =
        core::onScopeExit([] { forms::Component::destroy(std::exchange(F_Login_Confirmacao, nullptr)); });
    try {
        F_Login_Confirmacao->showModal();
    } catch (const db::Abort&) {
        throw;
    } catch (const forms::ScriptError&) {
        throw;
    } catch (...) {
        throw db::Abort();  // a failure while the log-in is shown stops the caller's operation silently
    }
    if (!F_Login_Confirmacao->conectou) return false;
    if (!F_Login_Confirmacao->permiteClienteDevRomaneio()) {
        forms::dialogService().messageBox(
            "O usuário informado não possue permissão para incluir Cliente Inadimplente na Montagem de Romaneio!",
            ".:Aviso:.", forms::mb::ok | forms::mb::iconError);
        return false;
    }
    // Copied while the form still exists; the guard destroys it on return.
    usuario = F_Login_Confirmacao->Usuario->text();
    data = RetornaDataServidor();
    return true;
}

}  // namespace orders
