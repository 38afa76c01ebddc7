// The load form's datasets: the orders of the load and of its transshipment
// loads, their weight, value and capacity totals, the truck's latest
// weighing, and the lists of the header's boxes.
#include "dbutil/U_Global_Library.h"
#include "loads/U_Romaneio_Detalhe.h"
#include "loads/U_Romaneio_DetalheApoio.h"
#include "loads/U_Romaneio_PesoSql.h"
#include "platform/db/Convert.h"
#include "platform/db/Field.h"
#include "platform/forms/Containers.h"
#include "platform/forms/Label.h"
#include "platform/grid/DisplayFormat.h"

#include <QVariant>

#include <cmath>

using namespace romaneio_detalhe;

namespace {

// Orders of the loads listed under key 1 of the IN list: those they carry,
// and those that left them for re-delivery on another load (shown with that
// load's number, REENTREGA_PEDIDO 1).
const char* const kPedidos = R"(/*PRG # 4233*/
SELECT X.*,
       CASE WHEN X.REENTREGA = 1 THEN 'Sim' ELSE 'Não' END DESCRICAO_REENTREGA,
       (SELECT MAX(CO.ORDEM_CARREGAMENTO_ROMANEIO) FROM ORVEX.CONFIG_ORVEX CO) ORDEM_CARREGAMENTO_ROMANEIO
  FROM (SELECT P.SEQUENCIAL_PEDIDO, P.NUMERO_PEDIDO, P.SEQUENCIAL_ROMANEIO, P.ORDEM_CARREGAMENTO,
               P.DATA_EMISSAO, P.SEQUENCIAL_REGIAO_VENDA SQ_REGIAO_VENDA_PEDIDO, P.CODIGO_CLIENTE,
               CL.CGC, NVL(CL.NOME_FANTAZIA, E.FANTASIA) NOME_FANTAZIA, NVL(CL.RAZAO_SOCIAL, E.NOME) RAZAO_SOCIAL,
               ORVEX_VEN.VALOR_PEDIDO(P.SEQUENCIAL_PEDIDO) VALOR_PEDIDO, P.CODIGO_REPRESENTANTE,
               SE.DESCRICAO DESCRICAO_SETOR_ENTREGA, CL.HORARIO_RECEBIMENTO,
               CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN LE.CIDADE ELSE CI.DESCRICAO END CIDADE,
               NVL(P.LOCAL_EXPEDICAO, 'L') LOCAL_EXPEDICAO, 0 MARCAR, NVL(P.REENTREGA, 0) REENTREGA,
               (SELECT MAX(CPE.ID_BOLETIM_OCORRENCIA_DEV) FROM ORVEX_VEN.CONTROLE_PEDIDO_ENTREGAS CPE
                 WHERE CPE.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO
                   AND CPE.SEQUENCIAL_ROMANEIO_REENTREGA = P.SEQUENCIAL_ROMANEIO) ID_BOLETIM_OCORRENCIA_DEV,
               0 REENTREGA_PEDIDO
          FROM ORVEX_VEN.PEDIDO P
          LEFT JOIN ORVEX_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = P.CODIGO_CLIENTE
          LEFT JOIN ORVEX_VEN.ENTIDADE E ON E.ID_ENTIDADE = CL.ID_ENTIDADE
          LEFT JOIN ORVEX_VEN.SETOR_ENTREGA SE ON SE.ID_SETOR_ENTREGA = CL.ID_SETOR_ENTREGA
          LEFT JOIN ORVEX_FIN.LOCAL_ENTREGA LE ON LE.SEQUENCIAL_LOCAL_ENTREGA = P.SEQUENCIAL_LOCAL_ENTREGA
          LEFT JOIN ORVEX_FIN.CIDADE CI ON CI.CODIGO = CL.CODIGO_CIDADE
         WHERE P.SEQUENCIAL_ROMANEIO IN (SELECT CI1.NUMERO FROM ORVEX.CLAUSULA_IN CI1 WHERE CI1.CHAVE = 1)
        UNION ALL
        SELECT P.SEQUENCIAL_PEDIDO, P.NUMERO_PEDIDO, CPE.SEQUENCIAL_ROMANEIO_REENTREGA, P.ORDEM_CARREGAMENTO,
               P.DATA_EMISSAO, P.SEQUENCIAL_REGIAO_VENDA, P.CODIGO_CLIENTE,
               CL.CGC, NVL(CL.NOME_FANTAZIA, E.FANTASIA), NVL(CL.RAZAO_SOCIAL, E.NOME),
               ORVEX_VEN.VALOR_PEDIDO(P.SEQUENCIAL_PEDIDO), P.CODIGO_REPRESENTANTE,
               SE.DESCRICAO, CL.HORARIO_RECEBIMENTO,
               CASE WHEN LE.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN LE.CIDADE ELSE CI.DESCRICAO END,
               NVL(P.LOCAL_EXPEDICAO, 'L'), 0, NVL(P.REENTREGA, 0),
               CPE.ID_BOLETIM_OCORRENCIA_DEV,
               1
          FROM ORVEX_VEN.CONTROLE_PEDIDO_ENTREGAS CPE
          JOIN ORVEX_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = CPE.SEQUENCIAL_PEDIDO
          LEFT JOIN ORVEX_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = P.CODIGO_CLIENTE
          LEFT JOIN ORVEX_VEN.ENTIDADE E ON E.ID_ENTIDADE = CL.ID_ENTIDADE
          LEFT JOIN ORVEX_VEN.SETOR_ENTREGA SE ON SE.ID_SETOR_ENTREGA = CL.ID_SETOR_ENTREGA
          LEFT JOIN ORVEX_FIN.LOCAL_ENTREGA LE ON LE.SEQUENCIAL_LOCAL_ENTREGA = P.SEQUENCIAL_LOCAL_ENTREGA
          LEFT JOIN ORVEX_FIN.CIDADE CI ON CI.CODIGO = CL.CODIGO_CIDADE
         WHERE CPE.SEQUENCIAL_ROMANEIO IN (SELECT CI2.NUMERO FROM ORVEX.CLAUSULA_IN CI2 WHERE CI2.CHAVE = 1)) X
 ORDER BY CASE WHEN NVL((SELECT MAX(CO2.ORDEM_CARREGAMENTO_ROMANEIO) FROM ORVEX.CONFIG_ORVEX CO2), 0) = 0
               THEN X.ORDEM_CARREGAMENTO ELSE -X.ORDEM_CARREGAMENTO END, X.SEQUENCIAL_PEDIDO)";

// The latest weighing with gross weight of the plate in the day range.
const char* const kPesagem = R"(/*PRG # 4233*/
SELECT P.ID_PESAGEM, P.PESO_LIQUIDO
  FROM ORVEX_PEC.PESAGEM P
 WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND P.PESO_BRUTO > 0
   AND TRUNC(P.DATA_PESO_BRUTO) BETWEEN TRUNC(:DATA_INICIAL) AND TRUNC(:DATA_FINAL)
   AND REPLACE(REPLACE(P.PLACA, '-', ''), ' ', '') = REPLACE(REPLACE(:PLACA, '-', ''), ' ', '')
 ORDER BY P.ID_PESAGEM DESC)";

}  // namespace

// Columns the dataset lacks are skipped, so a query that returns only some of these totals can use
// it too.
void romaneio_detalhe::FormataTotais(db::Dataset& d) {
    const auto formato = [&d](const char* campo, const char* mascara) {
        db::Field* f = d.findField(campo);
        if (!f) return;
        f->setDisplayFormat(mascara);
        // The mask is kept as a bare pointer, which holds because the callers below pass string
        // literals. Text asked for editing, and null values, are left as they came.
        f->onGetText = [mascara](const db::Field& campo, std::string& texto, bool exibicao) {
            if (exibicao && !campo.isNull()) texto = grid::formatNumber(campo.asFloat(), mascara);
        };
    };
    for (const char* c : {"PESO_BRUTO", "PESO_LIQUIDO", "VALOR_TOTAL", "CAPACIDADE_CARGA", "CAPACIDADE_DISPONIVEL"})
        formato(c, "###,##0.00");
    for (const char* c : {"VOLUME_M3", "CAPACIDADE_M3", "CAPACIDADE_DISPONIVEL_M3"}) formato(c, ",0.00");
}

// Only sets texts, update objects and events; no query is opened here. The parameters are filled
// by the methods that open each query.
void TF_Romaneio_Detalhe::preparaDados() {
    Q_Pedido.sql().setText(kPedidos);
    // The order list joins many tables, so an edit is written through uptPedido, which stores just
    // LOCAL_EXPEDICAO. Changes to other columns, MARCAR among them, stay in memory.
    Q_Pedido.setCachedUpdates(true);
    uptPedido.modifySql().setText(
        "UPDATE /*PRG # 6076*/ ORVEX_VEN.PEDIDO SET LOCAL_EXPEDICAO = :LOCAL_EXPEDICAO "
        "WHERE SEQUENCIAL_PEDIDO = :OLD_SEQUENCIAL_PEDIDO");
    Q_Pedido.setUpdateObject(&uptPedido);
    // The totals read the same key 1 list as the orders, so they cover whatever loads
    // AtualizaPedidosCarga last put there.
    Q_Peso.sql().setText(loads::TotaisRomaneio("IN (SELECT CI.NUMERO FROM ORVEX.CLAUSULA_IN CI WHERE CI.CHAVE = 1)"));
    // Formats are applied at each open, when the result's fields can be found.
    Q_Peso.afterOpen = [](db::Dataset& d) { FormataTotais(d); };
    Q_Pesagem.sql().setText(kPesagem);
    // The leading null row lets the user clear the box, and the state stored as a dot is left out.
    Q_UF.sql().setText(
        "SELECT NULL UF FROM DUAL UNION ALL SELECT E.UF FROM (SELECT UF FROM ORVEX_MAT.ESTADO WHERE UF <> '.' "
        "ORDER BY UF) E");
    // Codes 0, 1, 2 and 9 are listed for every invoice layout; the others appear only if the
    // version starts with 4 or a higher digit. So "3.10" gives at most those four and "4.00" gives
    // the whole table.
    Q_ModalidadePadrao.sql().setText(
        "SELECT /*PRG # 4233*/ M.CODIGO_MODALIDADE_FRETE, M.CODIGO_MODALIDADE_FRETE || ' - ' || "
        "SUBSTR(M.DESCRICAO, 1, 120) DESCRICAO FROM ORVEX_FIS.MODALIDADE_FRETE_NFE M "
        "WHERE M.CODIGO_MODALIDADE_FRETE IN (0, 1, 2, 9) "
        "OR SUBSTR(:VERSAO_XML_NFE, 1, 1) IN ('4', '5', '6', '7', '8', '9') ORDER BY M.CODIGO_MODALIDADE_FRETE");
    Q_TipoOperacaoTransportadora.sql().setText(
        "SELECT T.ID_TIPO_OPERACAO_TRANSP, T.DESCRICAO FROM ORVEX_VEN.TIPO_OPERACAO_TRANSP T ORDER BY T.DESCRICAO");
    // The two codes match LOCAL_EXPEDICAO in the order query, where a null is already turned into
    // "L".
    Q_DescricaoLocal.sql().setText(
        "SELECT 'L' CODIGO, 'Local' DESCRICAO FROM DUAL UNION ALL SELECT 'A' CODIGO, 'Armazem' DESCRICAO FROM DUAL");
    // Transshipment loads point to their master load; one whose flag is null counts as not being a
    // transshipment.
    Q_RomaneioTransbordo.sql().setText(
        "SELECT /*PRG # 4233*/ R.SEQUENCIAL_ROMANEIO FROM ORVEX_VEN.ROMANEIO R "
        "WHERE R.SEQUENCIAL_ROMANEIO_MESTRE = :SEQUENCIAL_ROMANEIO AND NVL(R.TRANSBORDO_CARGA, 0) = 1 "
        "ORDER BY R.SEQUENCIAL_ROMANEIO");
}

// Puts the load and its transshipment loads into the key 1 list and then reads the orders of all
// of them. For load 500 with transshipments 501 and 502 the list holds 500, 501 and 502.
void TF_Romaneio_Detalhe::AtualizaPedidosCarga() {
    db::Query& r = romaneio();
    const db::Field& numero = r.fieldByName("SEQUENCIAL_ROMANEIO");
    // Without this the numbers of the load shown before would stay in the list and bring their
    // orders along.
    LimpaClausulaIn(1);
    // A load that has no number yet adds nothing to the list, and its transshipments are searched
    // under 0.
    if (!numero.isNull()) InsereClausulaIn(1, QVariant(numero.asFloat()));
    Q_RomaneioTransbordo.close();
    Q_RomaneioTransbordo.paramByName("SEQUENCIAL_ROMANEIO").setAsFloat(numero.isNull() ? 0.0 : numero.asFloat());
    Q_RomaneioTransbordo.open();
    for (Q_RomaneioTransbordo.first(); !Q_RomaneioTransbordo.eof(); Q_RomaneioTransbordo.next())
        InsereClausulaIn(1, QVariant(Q_RomaneioTransbordo.fieldByName("SEQUENCIAL_ROMANEIO").asFloat()));
    // Comes after the list is complete, since the query reads it when it runs. Reopening also
    // loses the marks and the focused row, which AtualizaPosicionaPedido is there to restore.
    Q_Pedido.close();
    Q_Pedido.open();
}

// Does not rebuild the key 1 list, so after a change of load AtualizaPedidosCarga has to run
// first.
void TF_Romaneio_Detalhe::AtualizaPeso() {
    Q_Peso.close();
    Q_Peso.open();
}

// Hands the header's vehicle, transport type and carrier to the totals query. They are taken from
// the dataset, so a choice not yet saved counts too.
void TF_Romaneio_Detalhe::Q_PesoBeforeOpen(db::Dataset&) {
    db::Query& r = romaneio();
    auto copia = [&](const char* campo, db::DataType tipo) {
        db::Param& p = Q_Peso.paramByName(campo);
        // The type is set explicitly because a null value would not tell the database which type
        // the parameter has.
        p.setDataType(tipo);
        p.setValue(r.fieldByName(campo).value());
    };
    copia("CODIGO_VEICULO", db::DataType::Float);
    copia("TIPO_TRANSPORTE", db::DataType::String);
    copia("SEQUENCIAL_TRANSPORTADORA", db::DataType::Float);
}

// Sends a changed dispatch place to the database at once, apart from the load's save, and then
// clears the applied change from the cache.
void TF_Romaneio_Detalhe::Q_PedidoAfterPost(db::Dataset&) {
    Q_Pedido.applyUpdates();
    Q_Pedido.commitUpdates();
}

// Compares the calculated weight with the truck's latest weighing on the departure day or the day
// before, and hides the panel when there is nothing to compare.
void TF_Romaneio_Detalhe::AtualizaPesagem() {
    db::Query& r = romaneio();
    Q_Pesagem.close();
    // The query strips hyphens and spaces on both sides, so "ABC-1234" finds a weighing stored as
    // "ABC 1234".
    Q_Pesagem.paramByName("PLACA").setAsString(r.fieldByName("PLACA_VEICULO").asString());
    Q_Pesagem.paramByName("CODIGO_EMPRESA").setValue(empresa());
    const db::Field& saida = r.fieldByName("DATA_SAIDA");
    // Dates are counted in days, so a departure on day 45000 searches days 44999 to 45000; the
    // query cuts off the time of day. A null departure gives 0 just to have a value, as the panel
    // is hidden for it further down.
    const double dia = saida.isNull() ? 0.0 : saida.asDateTime().days;
    Q_Pesagem.paramByName("DATA_INICIAL").setAsDateTime(db::DateTime{dia - 1});
    Q_Pesagem.paramByName("DATA_FINAL").setAsDateTime(db::DateTime{dia});
    Q_Pesagem.open();
    if (Q_Pesagem.isEmpty() || saida.isNull()) {
        pnlPesagem->setVisible(false);
        return;
    }
    // Uses Q_Peso as it was last opened, so AtualizaPeso should come before this. If the query is
    // closed or the weight null, the calculated side is 0.
    const double calculado = Q_Peso.active() && !Q_Peso.fieldByName("PESO_BRUTO").isNull()
                                 ? Q_Peso.fieldByName("PESO_BRUTO").asFloat()
                                 : 0.0;
    // The query sorts by descending id, so the current row is the newest weighing. Its net weight
    // is what gets compared with the load's gross weight.
    const double pesado =
        Q_Pesagem.fieldByName("PESO_LIQUIDO").isNull() ? 0.0 : Q_Pesagem.fieldByName("PESO_LIQUIDO").asFloat();
    lblPesoBrutoValor->setCaption(grid::formatNumber(calculado, "###,##0.00"));
    lblPesoBalancaoValor->setCaption(grid::formatNumber(pesado, "###,##0.00"));
    // Weights are compared to the gram: 40 kg either way is within.
    const bool dentro = std::llround(std::fabs(pesado - calculado) * 1000) <= 40000;
    // With 12000 kg calculated, 12040 kg on the scale gives 40000 g and stays navy, while
    // 12040.001 kg gives 40001 g and turns red.
    lblPesoBalancaoValor->setFontColor(dentro ? clNavy : clRed);
    pnlPesagem->setVisible(true);
}
