// The order list's "&Gerar Romaneio" reaches the add-orders windows here.
#include "loads/U_Adiciona_Pedido_Romaneio.h"

#include "dbutil/U_Global_Library.h"
#include "loads/U_Adiciona_Pedido_Romaneio_Carregamento.h"
#include "orders/U_DigitacaoPedido.h"
#include "platform/core/ScopeGuard.h"
#include "platform/db/Field.h"

// Each opening fills one of the two, by window class; the pointer is null again once that window
// is released.
TF_AdicionaPedidoRomaneio* F_AdicionaPedidoRomaneio = nullptr;
TF_AdicionaPedidoRomaneioCarregamento* F_AdicionaPedidoRomaneioCarregamento = nullptr;

void AbreAdicionaPedidoRomaneio(TF_DigitacaoPedido& lista, const std::string& filtroPedidos) {
    // The field is read only when the sales parameters are open and hold a row; without one, the
    // plain window opens.
    const bool carregamento = lista.Q_Parametros->active() && !lista.Q_Parametros->isEmpty() &&
                              lista.Q_Parametros->fieldByName("UTILIZA_ORDEM_CARREGAMENTO").asFloat() != 0;
    TF_AdicionaPedidoRomaneioBase* janela = nullptr;
    if (carregamento)
        janela = F_AdicionaPedidoRomaneioCarregamento =
            forms::Form::create<TF_AdicionaPedidoRomaneioCarregamento>(nullptr);
    else janela = F_AdicionaPedidoRomaneio = forms::Form::create<TF_AdicionaPedidoRomaneio>(nullptr);
    // The guard also runs when showModal throws. Each global is cleared only while it still points
    // at this window.
    core::ScopeGuard libera([janela] {
        if (F_AdicionaPedidoRomaneio == janela) F_AdicionaPedidoRomaneio = nullptr;
        if (F_AdicionaPedidoRomaneioCarregamento == janela) F_AdicionaPedidoRomaneioCarregamento = nullptr;
        delete janela;
    });
    janela->vFiltro_digitacao_pedido = lista.vFiltro_digitacao_pedido;
    // FormShow copies one of these two texts into the query it opens, so the condition must be in
    // place before showModal.
    if (!filtroPedidos.empty()) {
        SubstituiTextoSQL(janela->Q_PedidosRegiao, "/*FILTRO_PEDIDOS*/", filtroPedidos);
        SubstituiTextoSQL(janela->Q_PedidosEquipe, "/*FILTRO_PEDIDOS*/", filtroPedidos);
    }
    janela->showModal();
}

void LigaGeracaoRomaneio(TF_DigitacaoPedido& lista) {
    // The callback is stored in the very list it captures by reference.
    lista.AbreGeracaoRomaneio = [&lista](const std::string& filtro) { AbreAdicionaPedidoRomaneio(lista, filtro); };
}
