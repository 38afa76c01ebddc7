/*
 * Edits one link between an order item and an inbound invoice over the export tab's links dataset,
 * so the controls show and change that dataset's current row. The invoice key is typed or picked
 * in the lookup, and both ways lead to edtNotaEntradaExit, which queries the invoice and copies
 * its number, date, series and supplier into the row. The lookup statement and that check share
 * the source tables and the balance expression, but treat the link being edited differently. The
 * tab object is held by reference and must outlive the dialog.
 */
#include "orders/U_DigitacaoPedidoDetalheProdutoExportacao.h"

#include "framework/U_PesquisaGlobal5.h"
#include "orders/U_DigitacaoPedidoDetalheProdutoAbaExportacao.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/SqlSession.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DataControls.h"
#include "platform/forms/Label.h"
#include "platform/grid/DisplayFormat.h"

TF_DigitacaoPedidoDetalheProdutoExportacao* F_DigitacaoPedidoDetalheProdutoExportacao = nullptr;

namespace {

// What is left to export of an inbound invoice item IE: its quantity less
// what export service items of issued outbound invoices took from that
// invoice and material, and less the export links of orders not cancelled
// (the link `link` left out, so that altering it counts its own quantity back).
std::string saldo(const std::string& link) {
    // With 1000 bought, 300 on issued outbound invoices and 200 on order links, 500 is left; if
    // the link being altered holds those 200, leaving it out gives 700. NVL around the sums
    // matters because a sum over no rows is null and would make the whole balance null, which
    // fails "> 0". An order with a null SITUACAO still counts, since the blank put in its place
    // differs from 'C'.
    return "(NVL(IE.QUANTIDADE, 0)"
           " - NVL((SELECT SUM(X.QUANTIDADE) FROM orvex_mat.item_nota_exportacao X"
           " JOIN orvex_mat.item_nota_servico S ON S.SEQUENCIAL_ITEM_NOTA_SERVICO = X.SEQUENCIAL_ITEM_NOTA_SERVICO"
           " JOIN ORVEX_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = S.SEQUENCIAL_NOTA_SAIDA"
           " WHERE X.SEQUENCIAL_NOTA_ENTRADA = IE.SEQUENCIAL_NOTA_ENTRADA AND X.CODIGO_MATERIAL = IE.CODIGO_MATERIAL"
           " AND NS.SITUACAO = 'I'), 0)"
           " - NVL((SELECT SUM(L.QUANTIDADE_EXPORTADA) FROM orvex_ven.item_pedido_exportacao L"
           " JOIN ORVEX_VEN.ITEM_PEDIDO IP ON IP.SEQUENCIAL_ITEM_PEDIDO = L.SEQUENCIAL_ITEM_PEDIDO"
           " JOIN ORVEX_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = IP.SEQUENCIAL_PEDIDO"
           " WHERE L.SEQUENCIAL_NOTA_ENTRADA = IE.SEQUENCIAL_NOTA_ENTRADA AND L.CODIGO_MATERIAL = IE.CODIGO_MATERIAL"
           " AND NVL(P.SITUACAO, ' ') <> 'C' AND L.ID_ITEM_PEDIDO_EXPORTACAO <> " +
           link + "), 0))";
}

// Ends inside a WHERE clause, so what callers append must begin with AND. The left joins keep an
// invoice that has no supplier or electronic invoice row. TRUNC drops a decimal suffix of the
// CFOP, so 1501.02 qualifies as 1501.
const char* const kOrigem =
    " FROM ORVEX_MAT.NOTA_ENTRADA NE"
    " JOIN orvex_mat.item_entrada IE ON IE.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA"
    " LEFT JOIN ORVEX_NFE.NOTA_FISCAL NF ON NF.ID_NOTA_FISCAL = NE.ID_NOTA_FISCAL"
    " LEFT JOIN ORVEX_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = NE.CODIGO_FORNECEDOR"
    " WHERE TRUNC(IE.CFOP) IN (1501, 2501)";

// The invoice typed for the link: a qualifying item of the material with a
// balance left, and no other link of the item to the same invoice and material.
std::string sqlNotaDoLink() {
    // ID_LINK appears in the balance and in the duplicate test, so a saved link that is opened
    // again neither uses up its own balance nor counts as its own duplicate.
    return std::string(
               "SELECT /*PRG# 271*/ NE.NOTA_ENTRADA, NE.DATA_ENTRADA, NE.SERIE,"
               " F.CODIGO_FORNECEDOR || '-' || F.NOME FORNECEDOR") +
           kOrigem +
           " AND NE.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA AND IE.CODIGO_MATERIAL = :MATERIAL"
           " AND " +
           saldo(":ID_LINK") +
           " > 0 AND NOT EXISTS (SELECT 1 FROM orvex_ven.item_pedido_exportacao O"
           " WHERE O.SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO AND O.SEQUENCIAL_NOTA_ENTRADA ="
           " NE.SEQUENCIAL_NOTA_ENTRADA AND O.CODIGO_MATERIAL = IE.CODIGO_MATERIAL"
           " AND O.ID_ITEM_PEDIDO_EXPORTACAO <> :ID_LINK)";
}

}  // namespace

TF_DigitacaoPedidoDetalheProdutoExportacao::TF_DigitacaoPedidoDetalheProdutoExportacao(forms::Component* owner,
                                                                                       orders::AbaExportacao& aba,
                                                                                       std::string name)
    : TF_DetailGrid5(owner, std::move(name)),
      aba_(aba) {
    setCaption("Detalhe Itens Exportação");
    setBounds(0, 0, 560, 290);
    // A borrowed pointer: the tab keeps ownership of the data source that the controls below are
    // bound to.
    db::DataSource* fonte = aba.DS_ItemPedidoExportacao.get();
    Panel_Dados = new forms::Panel(this, this, "Panel_Dados");
    Panel_Dados->setAlign(forms::Align::client);
    forms::Control* p = Panel_Dados;
    orders::rotulo(this, p, "lblNumeroRE", "Número R.E.", 12, 14, 150);
    edtNumeroRE = orders::edicao(this, p, "edtNumeroRE", fonte, "NUMERO_RE", 166, 10, 160);
    orders::rotulo(this, p, "lblChaveNota", "Chave Nota de Entrada", 12, 42, 150);
    edtNotaEntrada = orders::edicao(this, p, "edtNotaEntrada", fonte, "SEQUENCIAL_NOTA_ENTRADA", 166, 38, 100);
    btnNotaEntrada = orders::botaoPesquisa(this, p, "btnNotaEntrada", edtNotaEntrada, 268, 38);
    orders::rotulo(this, p, "lblNotaEntrada", "Nota de Entrada", 12, 70, 150);
    DBTextNotaEntrada = orders::textoCampo(this, p, "DBTextNotaEntrada", fonte, "NOTA_ENTRADA", 166, 70, 120);
    orders::rotulo(this, p, "lblSerie", "Série", 300, 70, 50);
    DBTextSerie = orders::textoCampo(this, p, "DBTextSerie", fonte, "SERIE", 354, 70, 60);
    orders::rotulo(this, p, "lblDataEntrada", "Data de Entrada", 12, 94, 150);
    DBTextDataEntrada = orders::textoCampo(this, p, "DBTextDataEntrada", fonte, "DATA_ENTRADA", 166, 94, 120);
    orders::rotulo(this, p, "lblFornecedor", "Fornecedor", 12, 118, 150);
    DBTextFornecedor = orders::textoCampo(this, p, "DBTextFornecedor", fonte, "FORNECEDOR", 166, 118, 370);
    orders::rotulo(this, p, "lblQuantidadeExportada", "Quantidade Exportada", 12, 146, 150);
    edtQuantidadeExportada =
        orders::edicao(this, p, "edtQuantidadeExportada", fonte, "QUANTIDADE_EXPORTADA", 166, 142, 120);
    FirstTabField = edtNumeroRE;

    btnNotaEntrada->onClick = [this](forms::Component* s) { btnNotaEntradaClick(s); };
    edtNotaEntrada->onExit = [this](forms::Component* s) { edtNotaEntradaExit(s); };
    // Set once the controls exist and the handlers are attached, so the global does not point to a
    // half-built dialog.
    F_DigitacaoPedidoDetalheProdutoExportacao = this;
}

TF_DigitacaoPedidoDetalheProdutoExportacao::~TF_DigitacaoPedidoDetalheProdutoExportacao() {
    // A newer dialog may have replaced the pointer. If A is created, then B, destroying A must
    // leave the global on B.
    if (F_DigitacaoPedidoDetalheProdutoExportacao == this) F_DigitacaoPedidoDetalheProdutoExportacao = nullptr;
}

std::string TF_DigitacaoPedidoDetalheProdutoExportacao::sqlNotasEntrada() const {
    // Keys read from the database, written as plain numbers.
    const double material = aba_.materialProduto();
    // Without a material the statement asks for code -1 instead of 0, so the SQL text stays valid
    // and items stored with material 0 are not offered.
    const std::string m = material > 0 ? grid::formatNumber(material, "0") : "-1";
    // The order item comes from the parameter of the links query, not from its current row, so
    // this does not depend on a link row being filled in.
    const std::string item =
        grid::formatNumber(aba_.Q_ItemPedidoExportacao->paramByName("SEQUENCIAL_ITEM_PEDIDO").asFloat(), "0");
    // The balance is spelled out twice because Oracle does not let WHERE use a column alias of the
    // same SELECT. Passing -1 as the link leaves no real link out, and the duplicate test has no
    // exception either, so an invoice already saved on this item is not listed, not even for the
    // link that holds it.
    return std::string(
               "SELECT /*PRG# 271*/ NE.SEQUENCIAL_NOTA_ENTRADA \"Código\", NE.DATA_ENTRADA \"Data Entrada\","
               " NE.ESPECIE \"Espécie\", NE.SERIE \"Série\", NE.NOTA_ENTRADA \"Documento\","
               " F.CODIGO_FORNECEDOR || '-' || F.NOME \"Fornecedor\", IE.QUANTIDADE \"Quantidade Compra\","
               " IE.UNIDADE_MEDIDA \"Unidade Medida\", ") +
           saldo("-1") + " \"Saldo\"" + kOrigem + " AND IE.CODIGO_MATERIAL = " + m + " AND " + saldo("-1") +
           " > 0 AND NOT EXISTS (SELECT 1 FROM orvex_ven.item_pedido_exportacao O WHERE O.SEQUENCIAL_ITEM_PEDIDO = " +
           item + " AND O.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA AND O.CODIGO_MATERIAL = " + m + ")";
}

void TF_DigitacaoPedidoDetalheProdutoExportacao::btnNotaEntradaClick(forms::Component* sender) {
    if (edtNotaEntrada->canFocus()) edtNotaEntrada->setFocus();
    const db::Value codigo = F_PesquisaGlobal5->Open(sqlNotasEntrada(), 1, 2, 1, pgSingle);
    // A cancelled lookup leaves the row untouched.
    if (db::isNull(codigo)) return;
    db::Query& link = *aba_.Q_ItemPedidoExportacao;
    if (!link.editing()) link.edit();
    link.fieldByName("SEQUENCIAL_NOTA_ENTRADA").setValue(codigo);
    // The key was set by code and the focus is still in the edit, so its exit event has not run
    // for this value; calling the handler checks the invoice and fills the row at once.
    edtNotaEntradaExit(sender);
}

void TF_DigitacaoPedidoDetalheProdutoExportacao::edtNotaEntradaExit(forms::Component*) {
    db::Query& link = *aba_.Q_ItemPedidoExportacao;
    db::Field& chave = link.fieldByName("SEQUENCIAL_NOTA_ENTRADA");
    // An empty key is let through without a query or a refusal.
    if (chave.isNull()) return;
    db::Query q("Q_NotaEntrada");
    q.setDatabaseName("Data_Base");
    q.sql().setText(sqlNotaDoLink());
    q.paramByName("SEQUENCIAL_NOTA_ENTRADA").setAsFloat(chave.asFloat());
    // The material is read again for each check, so the invoice is tested against the product the
    // item has now.
    q.paramByName("MATERIAL").setAsFloat(aba_.materialProduto());
    q.paramByName("SEQUENCIAL_ITEM_PEDIDO").setAsFloat(link.fieldByName("SEQUENCIAL_ITEM_PEDIDO").asFloat());
    q.paramByName("ID_LINK").setAsFloat(link.fieldByName("ID_ITEM_PEDIDO_EXPORTACAO").asFloat());
    q.open();
    // The copy below needs a row, so it relies on this refusal not returning. One message covers
    // an unknown invoice, a wrong CFOP or material, a used-up balance and a duplicate link.
    if (q.isEmpty())
        orders::recusaComAviso(
            "Atenção, nota não encontrada no sistema ou já foi exportado todo o saldo deste item! Por favor "
            "verifique!");
    // Edit mode starts after the check has passed, so a refused key does not by itself open the
    // row for editing here.
    if (!link.editing()) link.edit();
    link.fieldByName("NOTA_ENTRADA").setValue(q.fieldByName("NOTA_ENTRADA").value());
    link.fieldByName("DATA_ENTRADA").setValue(q.fieldByName("DATA_ENTRADA").value());
    link.fieldByName("SERIE").setValue(q.fieldByName("SERIE").value());
    link.fieldByName("FORNECEDOR").setValue(q.fieldByName("FORNECEDOR").value());
}
