/*
 * Makes the host's own windows and what they rely on: a named connection and a look-up window.
 * HostConnection and OrderListLookups reuse what exists and undo only what they made themselves.
 * The window functions hand over windows that the caller must destroy.
 */
#include "hostapp/HostWindows.h"

#include "framework/U_PesquisaGlobal5.h"
#include "hostapp/F_Fretes_CTRC.h"
#include "loads/U_Adiciona_Pedido_Romaneio.h"
#include "orders/U_DigitacaoPedido.h"
#include "platform/core/ScopeGuard.h"

#include <utility>

namespace hostapp {

namespace {
const char kConnectionName[] = "Data_Base";
}

HostConnection::HostConnection(db::SqlSession& session) {
    if (db::Database::find(kConnectionName)) return;
    own_ = std::make_unique<db::Database>(kConnectionName);
    own_->setHandle(&session);
}

HostConnection::~HostConnection() {
    // The session is borrowed, so it is detached before the Database object is destroyed.
    if (own_) own_->setHandle(nullptr);
}

OrderListLookups::OrderListLookups() {
    if (F_PesquisaGlobal5) return;
    F_PesquisaGlobal5 = forms::Form::create<TF_PesquisaGlobal5>(nullptr);
    made_ = true;
}

OrderListLookups::~OrderListLookups() {
    // The global is cleared before the window is destroyed, so it is not left pointing at a freed
    // form.
    if (made_) forms::Component::destroy(std::exchange(F_PesquisaGlobal5, nullptr));
}

F_Fretes_CTRC* createFreightBillList(RomaneioLibrary& library) {
    auto* window = forms::Form::create<F_Fretes_CTRC>(nullptr, library);
    // Frees the window if Atualiza throws; after dismiss it is the caller's.
    auto free = core::onScopeExit([window] { forms::Component::destroy(window); });
    window->Atualiza();
    free.dismiss();
    return window;
}

TF_DigitacaoPedido* openOrderListWindow() {
    auto* window = forms::Form::create<TF_DigitacaoPedido>(nullptr);
    LigaGeracaoRomaneio(*window);  // "&Gerar Romaneio" opens the add-orders windows
    window->show();
    return window;
}

}  // namespace hostapp
