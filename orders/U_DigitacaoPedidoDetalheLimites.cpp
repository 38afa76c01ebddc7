// The order form's limits and value checks: the customer's credit position
// (refreshed from the head office's history when the company works that
// way), the credit limit, the limits per order and per day, the minimum
// order value of the payment kind, the customer's purchase-order number,
// and the rounding helpers of the item rules.
#include "dbutil/U_Global_Library.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "platform/db/Convert.h"
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/db/Params.h"
#include "platform/db/Query.h"
#include "platform/db/StoredProc.h"
#include "platform/forms/Button.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/DialogService.h"

#include <QLocale>

#include <cmath>
#include <exception>

namespace {

// Null counts as 0 here, so callers that must tell the two apart have to test for null themselves,
// as utilizaLimiteRpl does.
double valorNumero(const db::Value& v) {
    if (db::isNull(v)) return 0;
    return db::toFloat(v, "valor");
}

// A closed or empty dataset, a column missing from the result and a null value all read as 0. The
// limit checks lean on this: with no customer row loaded, the limits and blocking flags come out
// as 0 and nothing is blocked.
double campoDe(db::Dataset& q, const char* campo) {
    if (!q.active() || q.isEmpty()) return 0;
    db::Field* f = q.findField(campo);
    return f ? valorNumero(f->value()) : 0;
}

// "##,###,##0.00" with the Brazilian separators.
std::string formataValor(double valor) {
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(valor, 'f', 2).toStdString();
}

}  // namespace

// ---- Rounding

double TF_DigitacaoPedidoDetalhe::Truncar(double Valor) {
    // For positive values this rounds to cents by the third decimal instead of merely cutting.
    // With 2.345, c is 34.5001, the cut gives 2.34, and the next digit, 5, adds 0.01 to make 2.35;
    // 2.344 stays 2.34. The 0.0001 makes up for binary fractions that land just under the intended
    // digit.
    const double inteiro = std::trunc(Valor);
    const double c = (Valor - inteiro) * 100 + 0.0001;
    double resultado = inteiro + std::trunc(c) / 100;
    if (std::trunc((c - std::trunc(c)) * 10) >= 5) resultado += 0.01;
    return resultado;
}

// With two places, 0.125 scales to 12.5 and gives 0.12, while 0.375 scales to 37.5 and gives 0.38.
// Truncar would take 0.125 up to 0.13, so the two are not interchangeable.
double TF_DigitacaoPedidoDetalhe::ArredondaCasasPedido(unsigned char places, double value) {
    const double escala = std::pow(10.0, places);
    // nearbyint rounds an exact half to the even neighbour
    return std::nearbyint(value * escala) / escala;
}

// Cuts toward zero without rounding: with two places, 2.349 becomes 2.34 and -2.349 becomes -2.34.
double TF_DigitacaoPedidoDetalhe::TruncaCasasPedido(unsigned char places, double value) {
    const double escala = std::pow(10.0, places);
    return std::trunc(value * escala) * (1 / escala);
}

// ---- Credit position

bool TF_DigitacaoPedidoDetalhe::utilizaLimiteRpl(int valor) const {
    // The null test comes first because valorNumero turns null into 0; without it an unset option
    // would match utilizaLimiteRpl(0).
    return !db::isNull(vUtilizaLimiteCreditoRpl) && valorNumero(vUtilizaLimiteCreditoRpl) == valor;
}

// Runs the procedure up to three times, until it reports 1 in P_ATUALIZOU. Q_Cliente must already
// be open on the customer. Errors from the procedure are swallowed, but those from the parameters
// or from starting and committing the transaction reach the caller.
void TF_DigitacaoPedidoDetalhe::AtualizaHistoricoCredito() {
    db::StoredProc& prc = *prcAtualizaHistCreditoCliente;
    prc.paramByName("P_CODIGO_CLIENTE").setValue(Q_Cliente->fieldByName("CODIGO_CLIENTE").value());
    prc.paramByName("P_EMPRESA_LOCAL").setAsFloat(campoNumero("CODIGO_EMPRESA"));
    db::Database* base = db::Database::find("Data_Base");
    for (int tentativa = 0; tentativa < 3; ++tentativa) {
        // A transaction already open belongs to whoever opened it (the
        // order's save): only the one started here is committed here.
        const bool propria = base && !base->inTransaction();
        if (propria) base->startTransaction();
        bool atualizou = false;
        try {
            // Reset on each attempt so that a 1 left by an earlier call is not read as this one's
            // result.
            prc.paramByName("P_ATUALIZOU").setAsFloat(0);
            prc.execProc();
            atualizou = valorNumero(prc.paramByName("P_ATUALIZOU").value()) == 1;
        } catch (const std::exception&) {
            // the refresh is retried; its error is not shown
            if (pausaTentativa) pausaTentativa(1000);
        }
        // The commit comes before the loop decides whether to go on, so a further attempt starts a
        // transaction of its own.
        if (propria && base->inTransaction()) base->commit();
        if (atualizou) break;
    }
}

// Reloads the customer and then the credit row that the limit checks read. When the customer is
// not found, Q_Credito_Cliente stays closed and its figures read as 0.
void TF_DigitacaoPedidoDetalhe::AtualizaCreditoCliente() {
    AjustaPainelSituacaoCliente();
    Q_Credito_Cliente->close();
    Q_Cliente->close();
    Q_Cliente->paramByName("CODIGO_ENTIDADE").setAsFloat(campoNumero("CODIGO_ENTIDADE_CLIENTE"));
    Q_Cliente->paramByName("CODIGO_EMPRESA").setAsFloat(campoNumero("CODIGO_EMPRESA"));
    Q_Cliente->open();
    if (Q_Cliente->isEmpty()) return;
    const bool historico = utilizaLimiteRpl(1);
    // The text must be chosen before the parameters are filled, since those set below belong to
    // whichever query is copied in here.
    Q_Credito_Cliente->sql().setText((historico ? Q_CreditoClienteRPL : Q_CreditoCliente)->sql().text());
    std::exception_ptr erro;
    if (historico && !vExecutouAtualizacaoLimiteCredCliente &&
        !db::trimmed(campoTexto("CODIGO_ENTIDADE_CLIENTE")).empty()) {
        try {
            AtualizaHistoricoCredito();
        } catch (...) {
            // The error is held back so that the flag is still set and the credit query still
            // opened; it is rethrown at the end. With the flag set even after a failure, later
            // reloads skip the refresh until something clears it.
            erro = std::current_exception();
        }
        vExecutouAtualizacaoLimiteCredCliente = true;
    }
    db::Query& q = *Q_Credito_Cliente;
    q.paramByName("CODIGO_CLIENTE").setDataType(db::DataType::Float);
    q.paramByName("CODIGO_CLIENTE").setValue(Q_Cliente->fieldByName("CODIGO_CLIENTE").value());
    // Looked up with findParam because this parameter may be absent from the chosen text; the
    // others are required.
    if (db::Param* p = q.params().findParam("sequencial_pedido")) {
        p->setDataType(db::DataType::Float);
        p->setAsFloat(campoNumero("SEQUENCIAL_PEDIDO"));
    }
    // Copies an order field into the parameter of the credit query, passing null when the order
    // has no such field. The type is set explicitly because a null value carries none.
    auto copia = [&](const char* parametro, const char* campo, db::DataType tipo) {
        db::Field* f = MainTable->findField(campo);
        db::Param& p = q.paramByName(parametro);
        p.setDataType(tipo);
        p.setValue(f ? f->value() : db::Value{});
    };
    copia("data_entrega", "DATA_ENTREGA", db::DataType::DateTime);
    copia("sequencial_condicao_pagamento", "SEQUENCIAL_CONDICAO_PAGAMENTO", db::DataType::Float);
    copia("codigo_empresa", "CODIGO_EMPRESA", db::DataType::Float);
    copia("sequencial_categoria_pedido", "SEQUENCIAL_CATEGORIA_PEDIDO", db::DataType::Float);
    q.open();
    if (erro) std::rethrow_exception(erro);
}

// ---- Limits

bool TF_DigitacaoPedidoDetalhe::UltrapassouLimiteCredito(double valorPendente, bool atualizaItem) {
    // Orders of kind CT skip the check before anything is reloaded, so LIMITE_CREDITO_CLIENTE is
    // not filled for them either.
    if (campoTexto("TIPO_ESPECIE_COBRANCA") == "CT") return false;
    // With the option at 0 the credit is read again on each call; otherwise an open query is
    // reused.
    if (!Q_Credito_Cliente->active() || utilizaLimiteRpl(0)) AtualizaCreditoCliente();
    const double disponivel = campoDe(*Q_Credito_Cliente, "VALOR_DISPONIVEL");
    // Only the item being posted takes the figure: a row merely current in
    // the grid is never put in edit for it.
    if (atualizaItem && Q_Item_Pedido->active() &&
        (Q_Item_Pedido->state() == db::DatasetState::Edit || Q_Item_Pedido->state() == db::DatasetState::Insert))
        Q_Item_Pedido->fieldByName("LIMITE_CREDITO_CLIENTE").setAsFloat(disponivel);
    Q_Categoria->close();
    Q_Categoria->paramByName("SEQUENCIAL_CATEGORIA_PEDIDO").setAsFloat(campoNumero("SEQUENCIAL_CATEGORIA_PEDIDO"));
    Q_Categoria->open();
    // Both the order category and the customer must ask for blocking. The comparison is strict:
    // with 1000 available, a pending 1000 passes and 1000.01 does not.
    return campoDe(*Q_Categoria, "BLOQUEIO_POR_LIMITE") == 1 &&
           campoDe(*Q_Credito_Cliente, "BLOQUEIO_LIMITE_CLIENTE") == 1 && valorPendente > disponivel;
}

// The customer's limit per order, else its head office's; 0 means none. A
// failure reading it reaches the caller: a limit that cannot be read is not
// taken as no limit.
double TF_DigitacaoPedidoDetalhe::LimitePorPedido() {
    if (!Q_Credito_Cliente->active()) AtualizaCreditoCliente();
    const double limite = campoDe(*Q_Credito_Cliente, "VALOR_LIMITE_PEDIDO");
    if (limite > 0) return limite;
    // A negative limit means none and stops the head office's from applying; only zero or null
    // falls through to it. So 0 with a head office limit of 2000 gives 2000, while -1 gives 0.
    if (limite < 0) return 0;
    const double rede = campoDe(*Q_Credito_Cliente, "VALOR_LIMITE_PEDIDO_REDE");
    return rede > 0 ? rede : 0;
}

bool TF_DigitacaoPedidoDetalhe::UltrapassouLimitePedido(double valorPendente) {
    if (campoTexto("TIPO_ESPECIE_COBRANCA") == "CT") return false;
    const double limite = LimitePorPedido();
    // Reaching the limit exactly is allowed: with a limit of 1000 and an order total of 900, a
    // pending 100 passes and 150 exceeds it.
    return limite > 0 && limite < campoNumero("VALOR_TOTAL") + valorPendente;
}

bool TF_DigitacaoPedidoDetalhe::UltrapassouLimiteDia(double valorPendente) {
    // Called first because it may load the credit data, and with it Q_Cliente, which the
    // parameters below read.
    const double limite = LimitePorPedido();
    db::Query& q = *Q_Pedidos_Dia;
    q.close();
    q.paramByName("P_CODIGO_CLIENTE")
        .setValue(Q_Cliente->active() && !Q_Cliente->isEmpty() ? Q_Cliente->fieldByName("CODIGO_CLIENTE").value()
                                                               : db::Value{});
    q.paramByName("P_SEQUENCIAL_PEDIDO").setAsFloat(campoNumero("SEQUENCIAL_PEDIDO"));
    // The floor drops the time of day, leaving the bare issue date; a null date is sent as day 0.
    q.paramByName("P_DATA_EMISSAO")
        .setAsDateTime(db::DateTime{
            campoNulo("DATA_EMISSAO") ? 0.0 : std::floor(MainTable->fieldByName("DATA_EMISSAO").asDateTime().days)});
    q.paramByName("LIMITE_REDE").setAsFloat(campoDe(*Q_Credito_Cliente, "VALOR_LIMITE_PEDIDO_REDE"));
    q.open();
    // Tested only after the query is opened, so Q_Pedidos_Dia is refreshed even for a customer
    // without a limit.
    if (limite <= 0) return false;
    // With the day's limit already used up any further value exceeds it.
    const double restante = limite - campoDe(q, "VALOR_TOTAL");
    // With a limit of 1000 and 700 already in the day's orders, 300 remains; an order of 250 plus
    // a pending 60 makes 310 and exceeds it.
    return restante < campoNumero("VALOR_TOTAL") + valorPendente;
}

// ---- Value checks

double TF_DigitacaoPedidoDetalhe::QuantidadeItensPedido(double seqPedido) {
    // Counts in the database rather than in the grid, so an item not yet posted is not included.
    db::Query q;
    q.setDatabaseName("Data_Base");
    q.sql().setText(
        "select /*PRG#4189*/ count(1) QTD_ITENS from ORVEX_VEN.ITEM_PEDIDO where SEQUENCIAL_PEDIDO = "
        ":SEQUENCIAL_PEDIDO");
    q.paramByName("SEQUENCIAL_PEDIDO").setAsFloat(seqPedido);
    q.open();
    return campoDe(q, "QTD_ITENS");
}

void TF_DigitacaoPedidoDetalhe::HabilitaCondicaoPagamento() {
    // The payment condition can be changed only while the order has no stored items.
    const bool livre = QuantidadeItensPedido(campoNumero("SEQUENCIAL_PEDIDO")) <= 0;
    Ativa_Desativa_Campo(*DBEdit6, livre ? 1 : 0);
    DBEdit6->setEnabled(livre);
    B_CondicaoPagamento->setEnabled(livre);
}

bool TF_DigitacaoPedidoDetalhe::ValidaTabelaPreco() {
    try {
        const db::Value v = RetornaConfiguracao("UTILIZA_TABELA_PRECO");
        return !db::isNull(v) && valorNumero(v) == 1;
    } catch (const std::exception&) {
        // A setting that cannot be read counts as the price table not being in use.
        return false;
    }
}

void TF_DigitacaoPedidoDetalhe::ValidaPedidoMinimoEspecie() {
    qtd_item_expedido = 0;
    // Stays true on the early returns and on both aborts; only a check that runs to its end clears
    // it.
    exibeMensagem = true;
    if (especie_pagamento_cliente != 0) return;
    const double pedido = campoNumero("SEQUENCIAL_PEDIDO");
    {
        db::Query q;
        q.setDatabaseName("Data_Base");
        q.sql().setText(
            "SELECT COUNT(*)QTD_ITEM_EXPEDIDO FROM ORVEX_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"
            " AND EXPEDIDO = 1 AND NVL(QUANTIDADE_EXPEDIDO, 0) = 0");
        q.paramByName("SEQUENCIAL_PEDIDO").setAsFloat(pedido);
        q.open();
        qtd_item_expedido = campoDe(q, "QTD_ITEM_EXPEDIDO");
    }
    db::Query especie;
    especie.setDatabaseName("Data_Base");
    especie.sql().setText(
        "SELECT /*PRG# 0263*/ PEDIDO_MINIMO FROM ORVEX_FIN.ESPECIE_COBRANCA_REPRES"
        " WHERE ID_ESPECIE_COBRANCA = :ID_ESPECIE_COBRANCA AND CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE");
    especie.paramByName("ID_ESPECIE_COBRANCA").setAsFloat(campoNumero("ID_ESPECIE_COBRANCA"));
    especie.paramByName("CODIGO_REPRESENTANTE").setAsFloat(campoNumero("CODIGO_REPRESENTANTE"));
    especie.open();
    const bool semItens = !Q_Item_Pedido->active() || Q_Item_Pedido->isEmpty();
    // Without a minimum for this payment kind and representative, or without items, there is
    // nothing to compare. A marked item with no shipped quantity keeps the method going, but only
    // toward the save below, since the minimum is enforced only when that count is 0.
    if ((especie.isEmpty() || semItens) && qtd_item_expedido == 0) return;
    const double minimo = campoDe(especie, "PEDIDO_MINIMO");
    const double total = campoDe(*Q_Item_Pedido, "VALOR_TOTAL_GERAL_PEDIDO");
    // The minimum matters only while the order is being saved or closed; an order still being
    // typed may be below it.
    if (minimo > total && qtd_item_expedido == 0 && (GravandoPedido || FechandoPedido)) {
        const std::string texto = "O Valor do pedido está abaixo do valor mínimo ( " + formataValor(minimo) +
                                  " ) para a Espécie Pagamento ( " + campoTexto("ID_ESPECIE_COBRANCA") + " )!";
        // When the user is not leaving the form, the order is simply refused and the abort stops
        // the caller.
        if (!sair) {
            forms::messageDlg(texto, forms::MsgKind::error, {forms::MsgButton::ok});
            GravandoPedido = permiteFechar = FechandoPedido = false;
            throw db::Abort();
        }
        // Any answer but Cancel keeps the order: the flags, sair included, are cleared and the
        // abort returns the user to typing. Cancel gives the order up, which deletes its items and
        // lets the form close.
        if (forms::messageDlg(texto + "\rDeseja continuar digitando o pedido?", forms::MsgKind::error,
                              {forms::MsgButton::ok, forms::MsgButton::cancel}) != forms::mrCancel) {
            GravandoPedido = sair = permiteFechar = FechandoPedido = false;
            throw db::Abort();
        }
        ExcluiItensPedido(pedido);
        permiteFechar = true;
        FechandoPedido = false;
    } else if ((MainTable->state() == db::DatasetState::Edit || MainTable->state() == db::DatasetState::Insert) &&
               !sair) {
        Grava();
        // The order goes back into edit after the save, so the form remains in the state it had
        // before.
        MainTable->edit();
        permiteFechar = true;
    }
    exibeMensagem = false;
}

void TF_DigitacaoPedidoDetalhe::ValidaPedidoCliente() {
    if (vExigeInfPedidoCompraXML != 1 || !Q_Item_Pedido->active() || Q_Item_Pedido->isEmpty()) return;
    const std::string pedidoCliente = db::trimmed(campoTexto("PEDIDO_CLIENTE"));
    // The placeholder S/N counts as not filled in, and the comparison is case-sensitive.
    if (!pedidoCliente.empty() && pedidoCliente != "S/N") {
        // Passing the check also marks the form as leaving and allowed to close, whereas the early
        // return above leaves both flags as they were.
        sair = permiteFechar = true;
        return;
    }
    forms::messageDlg("Atenção! É obrigatório informar o Pedido Cliente na aba entrega! Por Favor verifique!",
                      forms::MsgKind::error, {forms::MsgButton::ok});
    GravandoPedido = sair = permiteFechar = false;
    throw db::Abort();
}

// Opens no transaction and asks for no confirmation; the caller must have settled both, and a
// failure reaches it as an exception.
void TF_DigitacaoPedidoDetalhe::ExcluiItensPedido(double pedido) {
    Q_ExcluirPedido->paramByName("SEQUENCIAL_PEDIDO").setAsFloat(pedido);
    Q_ExcluirPedido->execSQL();
}
