/*
 * Lets an order item be invoiced as another product, unit, quantity and value, and holds its
 * remark, all written to the item dataset reached through the context. Each lookup button stores
 * the chosen code and then calls the exit handler of its edit, so typed and picked codes take the
 * same path to their description. The unit depends on the product: ProdutoConsiderado decides
 * whose conversions apply, both for the unit lookup and for the check. Leaving the quantity or the
 * unit value recalculates the total.
 */
#include "orders/U_DigitacaoPedidoDetalheProdutoFaturamento.h"

#include "dbutil/U_Global_Library.h"
#include "framework/C_DetailGrid5.h"
#include "framework/U_PesquisaGlobal5.h"
#include "platform/db/Convert.h"
#include "platform/db/Field.h"
#include "platform/db/Params.h"
#include "platform/db/Query.h"
#include "platform/db/SqlSession.h"
#include "platform/forms/Button.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/Label.h"
#include "platform/grid/DisplayFormat.h"

namespace orders {

namespace {

// Lists every product with no filter, so the billing product need not be related to the item's
// own.
const char* const kProdutos =
    "SELECT /*PRG# 271*/ DESCRICAO \"Descrição\", CODIGO_PRODUTO \"Cod. Produto\" FROM ORVEX_VEN.PRODUTO"
    " ORDER BY DESCRICAO";

// The units allowed for a material; the material is a number read from the
// database, never text typed by the user.
std::string sqlUnidades(double material) {
    // The material is spliced into the text as whole digits, because the lookup is given a
    // finished statement and no parameters.
    return "SELECT /*PRG #271*/ UM.DESCRICAO \"Descrição\", CU.UNIDADE_MEDIDA_CONVERSAO \"Código\""
           " FROM ORVEX_MAT.CONVERSAO_UNIDADE CU JOIN ORVEX_MAT.UNIDADE_MEDIDA UM"
           " ON UM.UNIDADE_MEDIDA = CU.UNIDADE_MEDIDA_CONVERSAO WHERE CU.CODIGO_MATERIAL = " +
           grid::formatNumber(material, "0");
}

// Finds the material through the product code, so a product without a material, or a material
// without this conversion, gives no row. TRIM on the column matches the trimmed code that
// ProdutoConsiderado returns: a stored 'A10  ' still equals 'A10'.
const char* const kUnidadePermitida =
    "SELECT /*PRG #271 */ UM.DESCRICAO FROM ORVEX_MAT.CONVERSAO_UNIDADE CU"
    " JOIN ORVEX_MAT.UNIDADE_MEDIDA UM ON UM.UNIDADE_MEDIDA = CU.UNIDADE_MEDIDA_CONVERSAO"
    " JOIN ORVEX_VEN.PRODUTO P ON P.CODIGO_MATERIAL = CU.CODIGO_MATERIAL"
    " WHERE TRIM(P.CODIGO_PRODUTO) = :CODIGO_PRODUTO AND CU.UNIDADE_MEDIDA_CONVERSAO = :UNIDADE";

}  // namespace

AbaCriterioFaturamento::AbaCriterioFaturamento(const ItemPedidoContexto& contexto, forms::Control* aba,
                                               forms::Control* abaObservacao)
    : contexto_(contexto) {
    // The item form owns the controls, not this class, while the handlers below capture this
    // object; it must stay alive as long as those controls can raise events.
    forms::Component* dono = &contexto_.itemForm;
    db::DataSource* item = contexto_.fonteItem();

    rotulo(dono, aba, "lblProdutoFaturamento", "Produto Faturamento", 12, 14, 170);
    DBEdit4 = edicao(dono, aba, "DBEdit4", item, "CODIGO_PRODUTO_FATURAMENTO", 186, 10, 90);
    b_DescFaturamento = botaoPesquisa(dono, aba, "b_DescFaturamento", DBEdit4, 278, 10);
    DBTextProdutoFaturamento =
        textoCampo(dono, aba, "DBTextProdutoFaturamento", item, "NOME_PRODUTO_FATURAMENTO", 308, 14, 320);
    rotulo(dono, aba, "lblUnidadeFaturamento", "Código Unidade Medida", 12, 42, 170);
    DBEdit6 = edicao(dono, aba, "DBEdit6", item, "UNIDADE_MEDIDA_FATURAMENTO", 186, 38, 90);
    // The unit check compares codes exactly, so a typed "kg" has to become "KG" to match a code
    // stored in capitals.
    DBEdit6->setCharCase(forms::CharCase::upper);
    btnUnidade = botaoPesquisa(dono, aba, "btnUnidade", DBEdit6, 278, 38);
    DBTextUnidadeFaturamento =
        textoCampo(dono, aba, "DBTextUnidadeFaturamento", item, "DESC_UNIDADE_MEDIDA_FAT", 308, 42, 320);
    rotulo(dono, aba, "lblQuantidadeFaturamento", "Quantidade Faturamento", 12, 70, 170);
    DBEdit7 = edicao(dono, aba, "DBEdit7", item, "QUANTIDADE_FATURAMENTO", 186, 66, 120);
    rotulo(dono, aba, "lblValorFaturamento", "Valor Unitário Faturamento", 12, 98, 170);
    DBEdit8 = edicao(dono, aba, "DBEdit8", item, "VALOR_UNITARIO_FATURAMENTO", 186, 94, 120);
    rotulo(dono, aba, "lblTotalFaturamento", "Total Pedido", 12, 126, 170);
    DBTextTotalFaturamento =
        textoCampo(dono, aba, "DBTextTotalFaturamento", item, "VALOR_TOTAL_FATURAMENTO", 186, 126, 160);

    DBMemo1 = new forms::DBMemo(dono, abaObservacao, "DBMemo1");
    DBMemo1->setAlign(forms::Align::client);
    DBMemo1->setDataSource(item);
    DBMemo1->setDataField("OBSERVACAO");
    DBMemo1->setMaxLength(500);

    b_DescFaturamento->onClick = [this](forms::Component* s) { b_DescFaturamentoClick(s); };
    DBEdit4->onExit = [this](forms::Component* s) { DBEdit4Exit(s); };
    btnUnidade->onClick = [this](forms::Component* s) { btnUnidadeClick(s); };
    DBEdit6->onExit = [this](forms::Component* s) { DBEdit6Exit(s); };
    // Quantity and unit value share one calculation, so the total follows whichever of the two was
    // left last.
    DBEdit7->onExit = [this](forms::Component*) { CalculaValorFaturamento(); };
    DBEdit8->onExit = [this](forms::Component*) { CalculaValorFaturamento(); };
}

std::string AbaCriterioFaturamento::ProdutoConsiderado() const {
    db::Query& item = contexto_.item();
    // Trimmed first, so a field holding just blanks counts as empty and the item's own product is
    // used.
    const std::string faturamento = db::trimmed(item.fieldByName("CODIGO_PRODUTO_FATURAMENTO").asString());
    return faturamento.empty() ? db::trimmed(item.fieldByName("CODIGO_PRODUTO").asString()) : faturamento;
}

void AbaCriterioFaturamento::b_DescFaturamentoClick(forms::Component* sender) {
    if (DBEdit4->canFocus()) DBEdit4->setFocus();
    const db::Value codigo = F_PesquisaGlobal5->Open(kProdutos, 2, 2, 3, pgWordSearch);
    if (db::isNull(codigo)) return;
    db::Query& item = contexto_.item();
    if (!item.editing()) item.edit();
    item.fieldByName("CODIGO_PRODUTO_FATURAMENTO").setValue(codigo);
    // The code was set while the focus stayed in the edit, so the handler is called directly to
    // refresh the description.
    DBEdit4Exit(sender);
}

void AbaCriterioFaturamento::DBEdit4Exit(forms::Component*) {
    db::Query& item = contexto_.item();
    const std::string codigo = db::trimmed(item.fieldByName("CODIGO_PRODUTO_FATURAMENTO").asString());
    // An empty code skips the table lookup and clears the description. An unknown code is not
    // refused here, unlike an unknown unit in DBEdit6Exit.
    const db::Value nome =
        codigo.empty() ? db::Value() : RetornaCampo("ORVEX_VEN.PRODUTO", "DESCRICAO", "CODIGO_PRODUTO", "", codigo);
    if (!item.editing()) item.edit();
    defineCampo(item, "NOME_PRODUTO_FATURAMENTO", nome);
}

void AbaCriterioFaturamento::btnUnidadeClick(forms::Component* sender) {
    if (DBEdit6->canFocus()) DBEdit6->setFocus();
    // The list offers the units of the billing product when there is one, else those of the item's
    // product, the same choice DBEdit6Exit makes when it checks.
    const db::Value material =
        RetornaCampo("ORVEX_VEN.PRODUTO", "CODIGO_MATERIAL", "CODIGO_PRODUTO", "", ProdutoConsiderado());
    // A product without a material turns into material 0, which keeps the statement valid.
    const db::Value codigo = F_PesquisaGlobal5->Open(sqlUnidades(db::toFloatOrZero(material)), 2, 2, 1, pgSingle);
    if (db::isNull(codigo)) return;
    db::Query& item = contexto_.item();
    if (!item.editing()) item.edit();
    item.fieldByName("UNIDADE_MEDIDA_FATURAMENTO").setValue(codigo);
    DBEdit6Exit(sender);
}

void AbaCriterioFaturamento::DBEdit6Exit(forms::Component*) {
    db::Query& item = contexto_.item();
    const std::string unidade = db::trimmed(item.fieldByName("UNIDADE_MEDIDA_FATURAMENTO").asString());
    // Every path below writes the description, even the refusal, so the row must be in edit mode
    // before the branches.
    if (!item.editing()) item.edit();
    // The unit is optional: emptying it clears the description and skips the check.
    if (unidade.empty()) {
        defineCampo(item, "DESC_UNIDADE_MEDIDA_FAT", db::Value());
        return;
    }
    db::Query q("Q_UnidadePermitida");
    q.setDatabaseName("Data_Base");
    q.sql().setText(kUnidadePermitida);
    q.paramByName("CODIGO_PRODUTO").setAsString(ProdutoConsiderado());
    q.paramByName("UNIDADE").setAsString(unidade);
    q.open();
    // The description is cleared and the focus put back before the refusal, because nothing after
    // that call is expected to run; the line below needs a row. The typed unit stays in the field
    // for the user to correct.
    if (q.isEmpty()) {
        defineCampo(item, "DESC_UNIDADE_MEDIDA_FAT", db::Value());
        if (DBEdit6->canFocus()) DBEdit6->setFocus();
        recusaComAviso(
            "Unidade de Medida não permitida! É preciso cadastrar esta unidade de medida nas conversões de unidade do"
            " cadastro de produto.");
    }
    defineCampo(item, "DESC_UNIDADE_MEDIDA_FAT", q.fieldByName("DESCRICAO").value());
}

void AbaCriterioFaturamento::CalculaValorFaturamento() {
    db::Query& item = contexto_.item();
    if (!item.editing()) item.edit();
    // A quantity of 120 at 8.50 gives 1020. The product is stored as computed, with no rounding
    // here, and any total already in the field is overwritten.
    item.fieldByName("VALOR_TOTAL_FATURAMENTO")
        .setAsFloat(item.fieldByName("QUANTIDADE_FATURAMENTO").asFloat() *
                    item.fieldByName("VALOR_UNITARIO_FATURAMENTO").asFloat());
}

}  // namespace orders
