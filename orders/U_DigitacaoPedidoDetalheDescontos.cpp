// The order's discounts tab: which of the promotional, "especial" and financial
// discounts apply, their values from the discount conditions, and Suframa.
#include "orders/CabecalhoPedido.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "platform/db/Field.h"
#include "platform/forms/Button.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/Label.h"
#include "platform/forms/PageControl.h"

using namespace orders::cabecalho;

namespace {

// Reads the representative's and customer's rights and the discount conditions in one query, then
// shows, locks or hides the controls of each discount and writes its value to the order.
// Visualiza_Descontos handles the discounts in the same layers: the rights decide first, and a
// value above zero from the conditions is applied afterwards and overrides them. The one-row
// subquery d with its LEFT JOINs yields a row even when the representative or the customer is not
// found, with nulls in their columns.
const char* kSqlDescontos =
    " SELECT /*PRG#270*/ r.desconto_promocional, r.desconto_concedido, r.desconto_especial,"
    " c.permitir_desconto_especial cliente_permite_especial, c.suframa, c.data_validade_suframa,"
    " orvex_ven.pkg_condicao_desconto.valor_desconto_promocional(:codigo_empresa, :codigo_representante,"
    " :codigo_cliente, :especie_cobranca, :condicao_pagamento) valor_desconto_promocional,"
    " orvex_ven.pkg_condicao_desconto.desconto_promocional_ate(:codigo_empresa, :codigo_representante,"
    " :codigo_cliente, :especie_cobranca, :condicao_pagamento) desconto_promocional_ate,"
    " orvex_ven.pkg_condicao_desconto.valor_desconto_especial(:codigo_empresa, :codigo_representante,"
    " :codigo_cliente, :especie_cobranca, :condicao_pagamento) valor_desconto_especial,"
    " orvex_ven.pkg_condicao_desconto.desconto_especial_ate(:codigo_empresa, :codigo_representante,"
    " :codigo_cliente, :especie_cobranca, :condicao_pagamento) desconto_especial_ate,"
    " orvex_ven.pkg_condicao_desconto.desconto_financeiro(:codigo_empresa, :codigo_representante,"
    " :codigo_cliente, :especie_cobranca, :condicao_pagamento) desconto_financeiro,"
    " orvex_ven.pkg_condicao_desconto.desconto_financeiro_ate(:codigo_empresa, :codigo_representante,"
    " :codigo_cliente, :especie_cobranca, :condicao_pagamento) desconto_financeiro_ate,"
    " (SELECT MAX(i.desconto_suframa) FROM orvex_ven.item_grupo_icms i, orvex_mat.estado e"
    " WHERE i.sequencial_categoria_pedido = :sequencial_categoria_pedido AND e.uf = c.uf"
    " AND i.destino = e.codigo_regiao_uf) aliquota_suframa"
    " FROM (SELECT 0 x FROM dual) d"
    " LEFT JOIN orvex_fin.representante r ON r.codigo_representante = :codigo_representante"
    " LEFT JOIN orvex_fin.cliente c ON c.codigo_cliente = :codigo_cliente";

}  // namespace

void TF_DigitacaoPedidoDetalhe::Visualiza_Descontos() {
    if (!MainTable || !MainTable->active() || !DBEdit2) return;
    db::Query q;
    prepara(q, kSqlDescontos);
    const std::pair<const char*, const char*> parametros[] = {
        {"codigo_empresa", "CODIGO_EMPRESA"},
        {"codigo_representante", "CODIGO_REPRESENTANTE"},
        {"codigo_cliente", "CODIGO_CLIENTE"},
        {"especie_cobranca", "ID_ESPECIE_COBRANCA"},
        {"condicao_pagamento", "SEQUENCIAL_CONDICAO_PAGAMENTO"},
        {"sequencial_categoria_pedido", "SEQUENCIAL_CATEGORIA_PEDIDO"}};
    for (const auto& [parametro, campo] : parametros) q.paramByName(parametro).setAsFloat(campoNumero(campo));
    q.open();
    // Nulls count as zero, so a representative or customer that is not found grants nothing, and a
    // MAX over no ICMS row gives a Suframa rate of 0.
    auto numero = [&](const char* coluna) { return db::toFloatOrZero(q.fieldByName(coluna).value()); };
    // The three limits are stored before the early return below, so they are refreshed even when
    // the tab ends up hidden.
    promocional_ate = numero("DESCONTO_PROMOCIONAL_ATE");
    especial_ate = numero("DESCONTO_ESPECIAL_ATE");
    financeiro_ate = numero("DESCONTO_FINANCEIRO_ATE");

    // In the query DESCONTO_PROMOCIONAL is a flag of the representative; the order's field of the
    // same name, written further down, holds the discount itself.
    const bool agentePromocional = numero("DESCONTO_PROMOCIONAL") == 1;
    const bool agenteConcedido = numero("DESCONTO_CONCEDIDO") == 1;
    // The customer and the representative must both allow it; one flag at 1 is not enough.
    const bool especialPermitido = numero("CLIENTE_PERMITE_ESPECIAL") == 1 && numero("DESCONTO_ESPECIAL") == 1;
    const double valorPromocional = numero("VALOR_DESCONTO_PROMOCIONAL");
    const double valorEspecial = numero("VALOR_DESCONTO_ESPECIAL");
    const double valorFinanceiro = numero("DESCONTO_FINANCEIRO");
    bool suframa = !db::trimmed(q.fieldByName("SUFRAMA").asString()).empty();
    // A filled registration counts unless both dates are present and the order was issued after
    // the expiry. Whole days are compared with <=, so an order issued on the expiry day itself
    // still qualifies.
    if (suframa && !q.fieldByName("DATA_VALIDADE_SUFRAMA").isNull() && !campoNulo("DATA_EMISSAO"))
        suframa = MainTable->fieldByName("DATA_EMISSAO").asDateTime().days <=
                  q.fieldByName("DATA_VALIDADE_SUFRAMA").asDateTime().days;

    if (!agentePromocional && valorPromocional <= 0 && !agenteConcedido && valorFinanceiro <= 0 && !suframa &&
        !especialPermitido) {
        TabSheet1->setTabVisible(false);
        return;
    }
    TabSheet1->setTabVisible(true);
    // An invoiced order shows its discounts but keeps their values.
    const bool grava = campoTexto("SITUACAO") != "F";
    // The record enters edit only when a value is really to be written, so showing an invoiced
    // order does not put it into edit.
    auto escreve = [&](const char* campo, double valor) {
        if (!grava) return;
        if (!MainTable->editing()) MainTable->edit();
        MainTable->fieldByName(campo).setAsFloat(valor);
    };
    auto mostra = [](std::initializer_list<forms::Control*> controles, bool visivel) {
        for (forms::Control* c : controles) c->setVisible(visivel);
    };

    lblSuframa->setVisible(false);
    // Suframa is tested before the representative's right, so its rate is entered and locked even
    // where the representative may not give a promotional discount. Only the last branch leaves
    // the field open for typing and keeps the value already there.
    if (suframa) {
        mostra({Label14, DBEdit2}, true);
        DBEdit2->setEnabled(false);
        lblSuframa->setVisible(true);
        escreve("DESCONTO_PROMOCIONAL", numero("ALIQUOTA_SUFRAMA"));
    } else if (!agentePromocional) {
        mostra({Label14, DBEdit2, Label19}, false);
        escreve("DESCONTO_PROMOCIONAL", 0);
    } else {
        mostra({Label14, DBEdit2, Label19}, true);
        DBEdit2->setEnabled(true);
    }
    // Coming after the Suframa branch, this wins over it: with a Suframa rate of 7 and a condition
    // value of 5, 7 is written first, then 5, and the field stays locked.
    if (valorPromocional > 0) {
        escreve("DESCONTO_PROMOCIONAL", valorPromocional);
        mostra({Label14, DBEdit2, Label19}, true);
        DBEdit2->setEnabled(false);
    }

    mostra({Label16, DBEdit8, Label22}, agenteConcedido);
    if (agenteConcedido) DBEdit8->setEnabled(true);
    else escreve("DESCONTO_DUPLICATA", 0);
    // The financial discount of the conditions goes to DESCONTO_DUPLICATA. For a representative
    // without the right and a value of 3, the lines above hide the controls and write 0, then this
    // block writes 3 and shows them locked.
    if (valorFinanceiro > 0) {
        escreve("DESCONTO_DUPLICATA", valorFinanceiro);
        mostra({Label16, DBEdit8, Label22}, true);
        DBEdit8->setEnabled(false);
    }

    mostra({Label15, DBEdit7, Label21}, especialPermitido);
    if (especialPermitido) DBEdit7->setEnabled(true);
    else escreve("DESCONTO_ESPECIAL", 0);
    // Must follow the reset to 0 above, which would otherwise wipe out the value from the
    // conditions.
    if (valorEspecial > 0) {
        escreve("DESCONTO_ESPECIAL", valorEspecial);
        mostra({Label15, DBEdit7, Label21}, true);
        DBEdit7->setEnabled(false);
    }
}
