// The order form's datasets: the items with their update statements, the
// order's situation, the customer, category, delivery places, freight
// modalities, credit-request right, redelivery history and commissions.
#include "commercial/U_LiberacaoPreco.h"
#include "orders/DistribuicaoRedeSql.h"
#include "orders/ItemPedidoSql.h"
#include "orders/PedidoSql.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "platform/db/DataSource.h"
#include "platform/db/Params.h"
#include "platform/db/Query.h"
#include "platform/db/StoredProc.h"
#include "platform/db/UpdateSql.h"

namespace {

// The customer's credit position: straight from the customer package's
// figures, or (`historico`) from its latest replicated history row, the
// order being shown taken out of the total debit. The package's figures are
// read once, in a view of the one customer row that is not merged into the
// statement (ROWNUM), and every column that needs them reads that view.
std::string sqlCreditoCliente(bool historico) {
    // These three expressions are the only parts of the money columns that differ by source, so
    // the columns below are written once over them. H is the history row and C is either the
    // customer table or the view standing in for it, so both aliases must exist in the FROM built
    // further down.
    const std::string limite = historico ? "H.VALOR_CREDITO_TOTAL" : "C.CREDITO_PACOTE";
    const std::string debito = historico ? "H.VALOR_DEBITO_FINANCEIRO" : "C.DEBITO_PACOTE";
    const std::string pendentes = historico ? "H.VALOR_DEBITO_PEDIDOS_PENDENTES" : "C.PENDENTES_PACOTE";
    // The tolerance is a percentage of the credit limit taken from the order's category. A limit
    // of 10000 with TOLERANCIA 5 gives 10000 * 5 / 100 = 500. A missing category, a null tolerance
    // or a null limit gives 0.
    const std::string tolerancia = "NVL(" + limite +
                                   ", 0) * NVL((SELECT CP.TOLERANCIA FROM ORVEX_VEN.CATEGORIA_PEDIDO CP"
                                   " WHERE CP.SEQUENCIAL_CATEGORIA_PEDIDO = :sequencial_categoria_pedido), 0) / 100";
    // Limit plus tolerance less both debits: 10000 + 500 - 3000 - 2000 = 5500. Each figure has its
    // own NVL because one null operand would turn the whole sum into null in Oracle. The result
    // may be negative when the debits exceed the limit.
    const std::string disponivel =
        "NVL(" + limite + ", 0) + " + tolerancia + " - NVL(" + debito + ", 0) - NVL(" + pendentes + ", 0)";
    // The state registration comes out without dots, hyphens and slashes, trimmed and in upper
    // case, so differently punctuated entries compare equal: '12.345-6' becomes '123456'.
    std::string s =
        "SELECT /*PRG#270*/ UPPER(TRIM(REPLACE(REPLACE(REPLACE(C.INSCRICAO_ESTADUAL, '.', ''), '-', ''), '/', '')))"
        " INSCRICAO_ESTADUAL, C.UF, C.TIPO_PESSOA, S.DESCRICAO DESCRICAO_SITUACAO,\n";
    // The block flag follows the same source as the figures, so a block set on the customer after
    // the last replication does not show in the history variant.
    s += historico ? "       NVL(H.BLOQUEIO_LIMITE, 0) BLOQUEIO_LIMITE_CLIENTE,\n"
                   : "       NVL(C.BLOQUEIO_LIMITE_CLIENTE, 0) BLOQUEIO_LIMITE_CLIENTE,\n";
    s += "       NVL(C.LIMITE_PEDIDO, 0) VALOR_LIMITE_PEDIDO, " + tolerancia + " VALOR_TOLERANCIA_CTG,\n";
    // MAX makes this subquery return exactly one row even if several customers carry the head
    // office's CGC, in which case the highest limit wins. With no head office found, NVL turns the
    // result into 0.
    s += "       NVL((SELECT MAX(M.LIMITE_PEDIDO) FROM ORVEX_FIN.CLIENTE M WHERE M.CGC = C.CGC_MATRIZ), 0)"
         " VALOR_LIMITE_PEDIDO_REDE,\n";
    // These columns go out without NVL, so a null figure stays null for the reader even though the
    // sums treat it as 0. The pending orders are sent under two names with the same value.
    s += "       " + limite + " VALOR_CREDITO_TOTAL, " + debito + " VALOR_DEBITO_FINANCEIRO, " + pendentes +
         " VALOR_DEBITO_PEDIDOS_PENDENTES, " + pendentes + " VALOR_DEBITO_PED_EXIBICAO,\n";
    // Only this branch uses :sequencial_pedido. The history total may already hold the order on
    // screen, so the order's own value is subtracted: a total of 8000 with an order worth 1200
    // gives 6800. An order without items subtracts 0.
    if (historico) {
        s += "       NVL(H.VALOR_DEBITO_TOTAL, 0) - NVL((SELECT SUM(" + orders::ValorItemPedido(false, false) +
             ") FROM ORVEX_VEN.ITEM_PEDIDO IT, ORVEX_VEN.PRODUTO PR WHERE IT.SEQUENCIAL_PEDIDO = :sequencial_pedido"
             " AND PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO), 0) VALOR_DEBITO_TOTAL,\n";
        // The available credit starts from the figure stored in the history row and only adds the
        // tolerance. It can therefore differ from VALOR_DISPONIVEL_EXIBICAO, which is worked out
        // again from the limit and the two debits.
        s += "       NVL(H.VALOR_DISPONIVEL, 0) + " + tolerancia + " VALOR_DISPONIVEL,\n";
    } else {
        // The live total is simply the two package figures added: 3000 financial and 2000 pending
        // give 5000. Nothing is subtracted for the order being shown, so this variant needs no
        // order parameter.
        s += "       NVL(" + debito + ", 0) + NVL(" + pendentes + ", 0) VALOR_DEBITO_TOTAL,\n";
        s += "       " + disponivel + " VALOR_DISPONIVEL,\n";
    }
    // The display figure uses the same formula in both variants. In the live one it equals
    // VALOR_DISPONIVEL.
    s += "       " + disponivel + " VALOR_DISPONIVEL_EXIBICAO,\n";
    // SUBSTR caps the due dates text at 100 characters, so a long list of instalments is cut off
    // rather than widening the column.
    s += "       SUBSTR(ORVEX_VEN.PKG_PEDIDO.VENCIMENTO_TITULOS(:data_entrega, :sequencial_condicao_pagamento,"
         " :codigo_empresa), 1, 100) VENCIMENTOS,\n";
    // The parameters are returned as columns so that whoever reads the row also has the delivery
    // date, payment condition and company the due dates were worked out for.
    s += "       :data_entrega DATA_ENTREGA, :sequencial_condicao_pagamento SEQUENCIAL_CONDICAO_PAGAMENTO,"
         " :codigo_empresa CODIGO_EMPRESA,\n";
    // The history row is outer joined, so its id is null when the customer has none. The row then
    // comes back with the warning text and SITUACAO_ATUALIZACAO 0. The live variant is current by
    // definition and returns a blank and 1.
    s += historico ? "       DECODE(H.ID_HISTORICO_LIMITE_CREDITO, NULL, 'LIMITE DESATUALIZADO!!!', ' ')"
                     " OBS_ATUALIZACAO, DECODE(H.ID_HISTORICO_LIMITE_CREDITO, NULL, 0, 1) SITUACAO_ATUALIZACAO\n"
                   : "       ' ' OBS_ATUALIZACAO, 1 SITUACAO_ATUALIZACAO\n";
    // The comma leads this piece because both forms of the piece before it end without one. A
    // column added between them has to keep that arrangement.
    s += "       , C.CODIGO_CLIENTE, NVL((SELECT T.FORMA_ANALISE FROM ORVEX_FIN.TIPO_ANALISE_CREDITO T"
         " WHERE T.ID_TIPO_ANALISE_CREDITO = C.ID_TIPO_ANALISE_CREDITO), 0) FORMA_ANALISE_CREDITO\n";
    // In live mode the view takes the alias C that the plain table has in history mode, which is
    // what lets the columns, the join and the final WHERE serve both. CL.* passes the customer's
    // own columns through, and the three package calls add the *_PACOTE columns used above.
    if (historico) s += "  FROM ORVEX_FIN.CLIENTE C\n";
    else
        s += "  FROM (SELECT CL.*, ORVEX_FIN.PKG_CLIENTE.LIMITE_CREDITO(CL.CODIGO_CLIENTE) CREDITO_PACOTE,"
             " ORVEX_FIN.PKG_CLIENTE.VALOR_DEBITO(CL.CODIGO_CLIENTE) DEBITO_PACOTE,"
             " ORVEX_FIN.PKG_CLIENTE.PEDIDOS_PENDENTES(CL.CODIGO_CLIENTE, 0, 0) PENDENTES_PACOTE"
             " FROM ORVEX_FIN.CLIENTE CL WHERE CL.CODIGO_CLIENTE = :CODIGO_CLIENTE AND ROWNUM = 1) C\n";
    // An outer join, so a customer without a situation still returns its credit row, with
    // DESCRICAO_SITUACAO null.
    s += "  LEFT JOIN ORVEX_FIN.SITUACAO_CLIENTE S ON S.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE\n";
    // The newest date is found first and the highest id on that date breaks ties. With rows 7
    // (1st), 8 (3rd), 9 (3rd) and 10 (2nd), row 9 is chosen. Taking the highest id alone would
    // pick row 10, which is older.
    if (historico)
        s += "  LEFT JOIN ORVEX_VEN.HISTORICO_LIMITE_CREDITO_RPL H ON H.ID_HISTORICO_LIMITE_CREDITO ="
             " (SELECT MAX(H2.ID_HISTORICO_LIMITE_CREDITO) FROM ORVEX_VEN.HISTORICO_LIMITE_CREDITO_RPL H2"
             " WHERE H2.CODIGO_CLIENTE = C.CODIGO_CLIENTE AND H2.DATA_ATUALIZACAO = (SELECT MAX(H3.DATA_ATUALIZACAO)"
             " FROM ORVEX_VEN.HISTORICO_LIMITE_CREDITO_RPL H3 WHERE H3.CODIGO_CLIENTE = C.CODIGO_CLIENTE))\n";
    // In live mode :CODIGO_CLIENTE occurs both inside the view and here. Both places use the same
    // name, so a caller sets it by name once.
    s += " WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE";
    return s;
}

}  // namespace

// Creates the form's datasets and gives them their statements, parameter types, update objects and
// event handlers. The method itself opens none of them: callers fill the parameters and open what
// they need. The handlers capture the form's this pointer, so the datasets must not fire events
// after the form is gone. Each data source and update object is made after, or attached to, a
// dataset already created, and that order has to be kept.
void TF_DigitacaoPedidoDetalhe::montaDados() {
    // Gives each query the same database alias along with its name and text, so a query built
    // through here cannot end up without a connection name.
    auto query = [](const char* nome, const std::string& sql) {
        auto q = std::make_unique<db::Query>(nome);
        q->setDatabaseName("Data_Base");
        q->sql().setText(sql);
        return q;
    };

    Q_Item_Pedido = query("Q_Item_Pedido", orders::SqlItemPedidoDetalhe());
    // Edits to the items stay in the dataset's cache until they are applied, and are then written
    // with the statements of the update object attached below.
    Q_Item_Pedido->setCachedUpdates(true);
    orders::DeclaraCamposItemPedido(*Q_Item_Pedido);
    Q_Item_Pedido->paramByName("V_INDICE_DOLAR").setDataType(db::DataType::Float);
    Q_Item_Pedido->paramByName("SEQUENCIAL_PEDIDO").setDataType(db::DataType::Float);
    // One statement per kind of change. The update object stays owned by the form's member and the
    // query only receives a bare pointer to it, so it has to live as long as the query may apply
    // updates.
    UpdQ_Item_Pedido = std::make_unique<db::UpdateSql>();
    UpdQ_Item_Pedido->insertSql().setText(orders::SqlInsereItemPedido());
    UpdQ_Item_Pedido->modifySql().setText(orders::SqlModificaItemPedido(false));
    UpdQ_Item_Pedido->deleteSql().setText(orders::SqlExcluiItemPedido());
    Q_Item_Pedido->setUpdateObject(UpdQ_Item_Pedido.get());
    DSQ_Item_Pedido = std::make_unique<db::DataSource>(Q_Item_Pedido.get());
    // The modify statement used when the company lets the item's commission change.
    Q_UpdateItemPedido = query("Q_UpdateItemPedido", orders::SqlModificaItemPedido(true));

    // Both variants return the same column names in the same order, so code that reads one can
    // read the other. A column added to one branch of sqlCreditoCliente must be added to the other
    // as well.
    Q_CreditoCliente = query("Q_CreditoCliente", sqlCreditoCliente(false));
    Q_CreditoClienteRPL = query("Q_CreditoClienteRPL", sqlCreditoCliente(true));
    // This parameter exists only in the history text, where the order's value is taken out of the
    // total debit. Asking Q_CreditoCliente for it would find nothing.
    Q_CreditoClienteRPL->paramByName("sequencial_pedido").setDataType(db::DataType::Float);
    prcAtualizaHistCreditoCliente = std::make_unique<db::StoredProc>("prcAtualizaHistCreditoCliente");
    prcAtualizaHistCreditoCliente->setDatabaseName("Data_Base");
    prcAtualizaHistCreditoCliente->setStoredProcName("ORVEX_VEN.ATUALIZA_HIST_CREDITO_CLIENTE");
    prcAtualizaHistCreditoCliente->params().add("P_CODIGO_CLIENTE", db::ParamType::Input, db::DataType::Float);
    // This parameter goes both ways: it needs a value before the procedure runs and holds the
    // procedure's answer afterwards, while the other two are only read by it.
    prcAtualizaHistCreditoCliente->params().add("P_ATUALIZOU", db::ParamType::InputOutput, db::DataType::Float);
    prcAtualizaHistCreditoCliente->params().add("P_EMPRESA_LOCAL", db::ParamType::Input, db::DataType::Float);
    // Easily confused with Q_CreditoCliente above, which is a separate dataset. This is the one
    // behind the data source, and Q_Credito_ClienteAfterOpen runs each time it opens.
    Q_Credito_Cliente = query("Q_Credito_Cliente", "");
    DsQ_Credito_Cliente = std::make_unique<db::DataSource>(Q_Credito_Cliente.get());
    Q_Credito_Cliente->afterOpen = [this](db::Dataset&) { Q_Credito_ClienteAfterOpen(); };

    // Items sold by weight ('P') count their quantity as it is. The others multiply it by the
    // weight per piece: PESO_LIQUIDO itself for 'KG' products, otherwise PESO_LIQUIDO divided by
    // the pieces per package. Ten pieces with PESO_LIQUIDO 12 weigh 120 for 'KG', or 10 * 12 / 6 =
    // 20 with six per package. A null or zero package counts as 1 to avoid dividing by zero. The
    // NVL on ROTULO keeps unlabelled items, since a null compared with 'CANCELADO' would drop
    // them.
    Q_Peso = query("Q_Peso",
                   "SELECT /*PRG#270*/ NVL(SUM(CASE WHEN IT.TIPO_UNIDADE_MEDIDA = 'P' THEN IT.QUANTIDADE ELSE"
                   " IT.QUANTIDADE * DECODE(PR.CODIGO_UNIDADE_PESO, 'KG', PR.PESO_LIQUIDO, PR.PESO_LIQUIDO /"
                   " DECODE(NVL(PR.QUANTIDADE_EMBALAGEM, 0), 0, 1, PR.QUANTIDADE_EMBALAGEM)) END), 0) PESO_BRUTO"
                   " FROM ORVEX_VEN.ITEM_PEDIDO IT JOIN ORVEX_VEN.PRODUTO PR"
                   " ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO"
                   " WHERE IT.SEQUENCIAL_PEDIDO = :sequencial_pedido AND NVL(IT.ROTULO, ' ') <> 'CANCELADO'");

    // The search starts from the entity, so one that is not a customer still returns a row:
    // ID_ENTIDADE is filled, CODIGO_CLIENTE is null, and TEM_SECAO and
    // IGNORAR_LIMITE_CREDITO_MATRIZ are 0. Test CODIGO_CLIENTE, not just an empty result.
    // TEM_SECAO is a count and can exceed 1.
    Q_Cliente = query("Q_Cliente",
                      "SELECT /*PRG#270*/ E.ID_ENTIDADE, C.CGC_MATRIZ, C.TIPO_LIMITE_PEDIDO, C.CODIGO_CLIENTE, C.UF,"
                      " ORVEX_FIN.PKG_CLIENTE.RETORNA_NOME_CLIENTE(C.CODIGO_CLIENTE, :CODIGO_EMPRESA) NOME,"
                      " C.EXIGE_INF_PEDIDO_COMPRA_XML,"
                      " (SELECT COUNT(*) FROM ORVEX_VEN.SECAO_COMERCIAL_CLIENTE SC"
                      " WHERE SC.CODIGO_CLIENTE = C.CODIGO_CLIENTE) TEM_SECAO,"
                      " NVL(C.IGNORAR_LIMITE_CREDITO_MATRIZ, 0) IGNORAR_LIMITE_CREDITO_MATRIZ"
                      " FROM ORVEX_VEN.ENTIDADE E LEFT JOIN ORVEX_FIN.CLIENTE C ON C.ID_ENTIDADE = E.ID_ENTIDADE"
                      " WHERE E.CODIGO_ENTIDADE = :CODIGO_ENTIDADE");
    Q_Entidade =
        query("Q_Entidade",
              "SELECT /*PRG#270*/ ID_ENTIDADE FROM ORVEX_VEN.ENTIDADE WHERE CODIGO_ENTIDADE = :CODIGO_ENTIDADE");
    Q_Categoria = query("Q_Categoria",
                        "SELECT /*PRG#270*/ BLOQUEIO_POR_LIMITE, NECESSITA_APROVACAO, SUB_OPERACAO, GERAR_NOTA_REMESSA,"
                        " INFORMAR_QTDE_AUX_MOV_ESTOQUE, UTILIZA_COTA_ESTOQUE FROM ORVEX_VEN.CATEGORIA_PEDIDO"
                        " WHERE SEQUENCIAL_CATEGORIA_PEDIDO = :SEQUENCIAL_CATEGORIA_PEDIDO");
    // Q_CategoriaAfterOpen runs on each open, so reopening the query for another category is
    // enough to trigger it again.
    Q_Categoria->afterOpen = [this](db::Dataset&) { Q_CategoriaAfterOpen(); };
    // A price table is looked up by its number together with the company, so both parameters must
    // be set.
    Q_TabelaPreco = query("Q_TabelaPreco",
                          "SELECT /*PRG#270*/ * FROM ORVEX_VEN.TABELA_PRECO WHERE NUMERO_TABELA = :NUMERO_TABELA"
                          " AND CODIGO_EMPRESA = :CODIGO_EMPRESA");

    // The customer's address and its delivery places (none with LOCAL_ENTREGA
    // 0), each line with its caption, empty when the value is missing.
    auto linha = [](const char* caption, const std::string& coluna, bool local) {
        // The null test is needed because Oracle's || ignores nulls: without it a missing district
        // would show as a bare 'Bairro: '. For delivery place columns the test also covers
        // LOCAL_ENTREGA 0, which blanks the line even when the place has a value.
        std::string s = "CASE WHEN " + coluna + " IS NULL" + (local ? " OR :LOCAL_ENTREGA = 0" : "") +
                        " THEN NULL ELSE '" + caption + "' || " + coluna + " END";
        return s;
    };
    std::string locais = "SELECT /*PRG#270*/ ";
    const std::pair<const char*, const char*> linhas[] = {
        {"Endereço: ", "ENDERECO"}, {"Bairro: ", "BAIRRO"}, {"Cidade: ", "CIDADE"}, {"Cep: ", "CEP"}, {"UF: ", "UF"}};
    // Writes one column per line of the address, such as CASE WHEN C.CIDADE IS NULL THEN NULL ELSE
    // 'Cidade: ' || C.CIDADE END CIDADE_CLIENTE. The second loop does the same from L with the
    // suffix _LOCAL_ENTREGA, so a new entry in linhas adds a column to both addresses and must
    // exist in both tables.
    for (const auto& [caption, coluna] : linhas)
        locais += linha(caption, std::string("C.") + coluna, false) + " " + coluna + "_CLIENTE, ";
    locais += "DECODE(:LOCAL_ENTREGA, 0, NULL, L.SEQUENCIAL_LOCAL_ENTREGA) SEQUENCIAL_LOCAL_ENTREGA, ";
    for (const auto& [caption, coluna] : linhas)
        locais += linha(caption, std::string("L.") + coluna, true) + " " + coluna + "_LOCAL_ENTREGA, ";
    // The filter on the place sits in the ON clause, so a customer with no matching place still
    // returns its own address. In a WHERE clause it would lose the row. SEQUENCIAL_LOCAL_ENTREGA 0
    // takes all the customer's places, and another number takes just that one.
    locais +=
        "DECODE(:LOCAL_ENTREGA, 0, NULL, ORVEX_FIN.PKG_CLIENTE.RETORNA_LOCAL_ENTREGA(C.CODIGO_CLIENTE,"
        " L.SEQUENCIAL_LOCAL_ENTREGA)) DESCRICAO_LOCAL_ENTREGA"
        " FROM ORVEX_FIN.CLIENTE C LEFT JOIN ORVEX_FIN.LOCAL_ENTREGA L ON L.CODIGO_CLIENTE = C.CODIGO_CLIENTE"
        " AND (:SEQUENCIAL_LOCAL_ENTREGA = 0 OR L.SEQUENCIAL_LOCAL_ENTREGA = :SEQUENCIAL_LOCAL_ENTREGA)"
        " WHERE C.CODIGO_CLIENTE = :CODIGO_CLIENTE ORDER BY L.SEQUENCIAL_LOCAL_ENTREGA";
    Q_LocalEntrega = query("Q_LocalEntrega", locais);
    DS_LocalEntrega = std::make_unique<db::DataSource>(Q_LocalEntrega.get());

    Q_ItemDistribuicaoRede = query("Q_ItemDistribuicaoRede", orders::SqlItemDistribuicaoRede());
    Q_ItemDistribuicaoRede->setCachedUpdates(true);
    UPD_ItemDistribuicaoRede = std::make_unique<db::UpdateSql>();
    // Only a modify statement is supplied: changed quantities can be written back, but rows
    // inserted or deleted in this dataset have no statement behind them.
    UPD_ItemDistribuicaoRede->modifySql().setText(orders::SqlGravaQuantidadesRede());
    Q_ItemDistribuicaoRede->setUpdateObject(UPD_ItemDistribuicaoRede.get());
    DS_ItemDistribuicaoRede = std::make_unique<db::DataSource>(Q_ItemDistribuicaoRede.get());

    // The inner view D works out counts, totals and parameters once, and the outer CASEs pick from
    // them in order, so cancellation wins over everything else. With a minimum of 500, an order
    // worth 480 gives SITUACAO_PEDIDO 'E' and one worth 500 gives 'C'; an order without items is
    // 'E' whatever the minimum. CONDICAO_PEDIDO tests for invoicing before it looks at
    // SEQUENCIAL_ROMANEIO, so an invoiced order without one is still 'FATURADO'. The text from
    // orders::SituacaoPedido is spliced into the same select, so check it before renaming a column
    // of D.
    Q_BuscaSituacao = query(
        "Q_BuscaSituacao",
        "SELECT /*PRG#270*/ " + orders::SituacaoPedido(orders::RegraSituacao::formulario) +
            " SITUACAO_PED,\n"
            "       CASE WHEN D.SITUACAO = 'C' THEN 'CA' WHEN D.QUANTIA_ITENS > 0 AND D.VALOR_TOTAL >= D.PEDIDO_MINIMO"
            " THEN 'C' ELSE 'E' END SITUACAO_PEDIDO,\n"
            "       CASE WHEN D.SITUACAO = 'C' THEN 'CANCELADO' WHEN D.NOTA_SAIDA > 0 OR D.V_PEDIDO_PLATAFORMA = 1"
            " OR (D.DESCONTO_ESPECIAL = 100 AND D.SITUACAO = 'F') THEN 'FATURADO'"
            " WHEN D.SEQUENCIAL_ROMANEIO IS NULL THEN 'ABERTO' ELSE 'EXPEDIDO' END CONDICAO_PEDIDO\n"
            "  FROM (SELECT P.SITUACAO, P.SITUACAO_SINTEGRA, P.DESCONTO_ESPECIAL, P.SEQUENCIAL_ROMANEIO,"
            " NVL(P.FECHADO, 0) FECHADO_PEDIDO, NVL(PAR.CORTE_AUTOMATICO_PEDIDO, 0) CORTE_AUTOMATICO_PEDIDO,\n"
            "               (SELECT COUNT(*) FROM ORVEX_VEN.ITEM_PEDIDO IT"
            " WHERE IT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) QUANTIA_ITENS,\n"
            "               (SELECT COUNT(*) FROM ORVEX_VEN.ITEM_PEDIDO IT"
            " WHERE IT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND IT.EXPEDIDO = 1) COUNT_EXPEDIDO,\n"
            "               NVL((SELECT SUM(IT.QUANTIDADE_PESO) FROM ORVEX_VEN.ITEM_PEDIDO IT"
            " WHERE IT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO), 0) QUANTIDADE_PESO,\n"
            "               NVL((SELECT SUM(IT.QUANTIDADE_EXPEDIDO) FROM ORVEX_VEN.ITEM_PEDIDO IT"
            " WHERE IT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO), 0) QUANTIDADE_EXPEDIDO,\n"
            "               NVL((SELECT SUM(" +
            orders::ValorItemPedido(true, true) +
            ") FROM ORVEX_VEN.ITEM_PEDIDO IT, ORVEX_VEN.PRODUTO PR"
            " WHERE IT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO),"
            " 0) VALOR_TOTAL,\n"
            "               NVL((SELECT ECR.PEDIDO_MINIMO FROM ORVEX_FIN.ESPECIE_COBRANCA_REPRES ECR"
            " WHERE ECR.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE"
            " AND ECR.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA), 0) PEDIDO_MINIMO,\n"
            "               CASE WHEN NVL(TP.VARIACAO_UNIDADE_VENDIDA, 0) = 0 THEN 0"
            " WHEN TP.VARIACAO_UNIDADE_VENDIDA = 1 AND TP.TIPO_QTDE_NEGOCIADA = 'P' THEN 1"
            " WHEN TP.VARIACAO_UNIDADE_VENDIDA = 1 THEN 0 END PEDIDO_MIX,\n"
            "               (SELECT COUNT(*) FROM ORVEX_MAT.NOTA_SAIDA N"
            " WHERE N.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) NOTA_SAIDA,\n"
            "               CASE WHEN P.PEDIDO_PLATAFORMA = 1 AND EXISTS (SELECT 1 FROM"
            " ORVEX_VEN.ITEM_DISTRIBUICAO_PEDIDO DP WHERE DP.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) THEN 1"
            " ELSE 0 END V_PEDIDO_PLATAFORMA\n"
            "          FROM ORVEX_VEN.PEDIDO P\n"
            "          LEFT JOIN ORVEX_VEN.PARAMETROS PAR ON PAR.CODIGO_EMPRESA = P.CODIGO_EMPRESA\n"
            "          LEFT JOIN ORVEX_VEN.TABELA_PRECO TP ON TP.SEQUENCIAL_TABELA_PRECO = P.SEQUENCIAL_TABELA_PRECO\n"
            "         WHERE P.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO) D");

    // The sort puts the customer's own modality first, then the ones marked PADRAO, then the rest
    // by code, so the first row is the one to propose. COBRAR_FRETE_VENDA is taken from the
    // customer only on its own modality and is 0 on the others. Codes 3 and 4 need a first digit
    // of at least 4 in VERSAO_XML_NFE: '4.00' lets them in, '3.10' or a missing parameter row
    // leaves them out.
    Q_ModalidadePadrao =
        query("Q_ModalidadePadrao",
              "SELECT /*PRG#270*/ M.CODIGO_MODALIDADE_FRETE,"
              " SUBSTR(M.CODIGO_MODALIDADE_FRETE || ' - ' || M.DESCRICAO, 1, 120) DESC_MODALIDADE,"
              " DECODE(C.CODIGO_MODALIDADE_FRETE, M.CODIGO_MODALIDADE_FRETE, NVL(C.COBRAR_FRETE_VENDA, 0), 0)"
              " COBRAR_FRETE_VENDA,"
              " CASE WHEN C.CODIGO_MODALIDADE_FRETE = M.CODIGO_MODALIDADE_FRETE THEN 0 ELSE 1 END CLIENTE_PRIMEIRO,"
              " NVL(M.PADRAO, 0) PADRAO"
              " FROM ORVEX_FIS.MODALIDADE_FRETE_NFE M"
              " LEFT JOIN ORVEX_FIN.CLIENTE C ON C.CODIGO_CLIENTE = :CODIGO_CLIENTE"
              " WHERE (M.CODIGO_MODALIDADE_FRETE NOT IN (3, 4) OR NVL((SELECT TO_NUMBER(SUBSTR(P.VERSAO_XML_NFE, 1, 1))"
              " FROM ORVEX_VEN.PARAMETROS P WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA), 0) >= 4)"
              " ORDER BY CLIENTE_PRIMEIRO, PADRAO DESC, M.CODIGO_MODALIDADE_FRETE");
    DS_ModalidadePadrao = std::make_unique<db::DataSource>(Q_ModalidadePadrao.get());

    // Brings together the company's switch and the permission of the connected database user
    // (USER). A user without a permission row gets SOLICITAR_CREDITO 0, while a company without
    // parameters returns no row at all, so an empty result has to be handled too.
    Q_ValidaBotaoSolicitaCredito =
        query("Q_ValidaBotaoSolicitaCredito",
              "SELECT /*PRG#270*/ NVL(P.ATIVAR_CONTROLE_ANALI_CREDITO, 0) ATIVAR_CONTROLE_ANALI_CREDITO,"
              " NVL((SELECT PAC.SOLICITAR_CREDITO FROM ORVEX_VEN.PERMISSAO_ANALISE_CREDITO PAC"
              " WHERE PAC.USERNAME = USER AND PAC.CODIGO_EMPRESA = P.CODIGO_EMPRESA), 0) SOLICITAR_CREDITO"
              " FROM ORVEX_VEN.PARAMETROS P WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA");
    // Returns a row only when the customer has an analysis type whose FORMA_ANALISE is 2. An empty
    // result is therefore a normal answer.
    Q_LogoAnaliseCredito =
        query("Q_LogoAnaliseCredito",
              "SELECT /*PRG#270*/ T.DESCRICAO, T.SUPPLIER_LOGOTIPO FROM ORVEX_FIN.CLIENTE C"
              " JOIN ORVEX_FIN.TIPO_ANALISE_CREDITO T ON T.ID_TIPO_ANALISE_CREDITO = C.ID_TIPO_ANALISE_CREDITO"
              " WHERE C.CODIGO_CLIENTE = :codigo_cliente AND T.FORMA_ANALISE = 2");
    // Lists the order's reports whose operation is 'R'. The outer joins keep a report that has no
    // delivery control row yet, with its user and date null. Such a report is sorted by its own
    // date instead, so it still falls into place in the newest-first order.
    Q_HistoricoReentrega = query(
        "Q_HistoricoReentrega",
        "SELECT /*PRG#270*/ CE.SEQUENCIAL_ROMANEIO_REENTREGA SEQUENCIAL_ROMANEIO, B.ID_BOLETIM_OCORRENCIA_DEV,"
        " M.CODIGO_MOTIVO_DEVOLUCAO_VENDA || ' - ' || M.DESCRICAO MOTIVO, B.OBSERVACAO,"
        " CE.USUARIO_INCLUSAO USUARIO, CE.DATA_INCLUSAO DATA FROM ORVEX_VEN.BOLETIM_OCORRENCIA_DEV B"
        " LEFT JOIN ORVEX_VEN.MOTIVO_DEVOLUCAO_VENDA M ON M.ID_MOTIVO_DEVOLUCAO_VENDA = B.ID_MOTIVO_DEVOLUCAO_VENDA"
        " LEFT JOIN ORVEX_VEN.CONTROLE_PEDIDO_ENTREGAS CE ON CE.ID_BOLETIM_OCORRENCIA_DEV = B.ID_BOLETIM_OCORRENCIA_DEV"
        " AND CE.SEQUENCIAL_PEDIDO = B.SEQUENCIAL_PEDIDO"
        " WHERE B.SEQUENCIAL_PEDIDO = :sequencial_pedido AND B.OPERACAO = 'R'"
        " ORDER BY NVL(CE.DATA_INCLUSAO, B.DATA) DESC");
    DS_HistoricoReentrega = std::make_unique<db::DataSource>(Q_HistoricoReentrega.get());
    // The analytic SUM repeats the same total on each row, so any row can supply it. Entries with
    // operation 'C' add and the others subtract: a 'C' of 100 and another entry of 30 show 70 on
    // both rows. Without entries there is no row to read a total from.
    Q_ItemComissao =
        query("Q_ItemComissao",
              "SELECT /*PRG#270*/ C.DATA_CRIACAO, C.DATA_LIBERACAO, E.DESCRICAO ESPECIE, C.OPERACAO, C.DOCUMENTO,"
              " C.TITULO_LIBERACAO, C.VALOR_BASE, C.ALIQUOTA_COMISSAO, C.VALOR_COMISSAO,"
              " SUM(DECODE(C.OPERACAO, 'C', C.VALOR_COMISSAO, -C.VALOR_COMISSAO)) OVER () TOTAL_COMISSAO"
              " FROM ORVEX_FIN.CONTA_CORRENTE_AGENTE C"
              " LEFT JOIN ORVEX_FIN.ESPECIE_COMISSAO E ON E.ID_ESPECIE_COMISSAO = C.ID_ESPECIE_COMISSAO"
              " WHERE C.SEQUENCIAL_PEDIDO = :sequencial_pedido ORDER BY C.DATA_CRIACAO");
    Q_ItemComissao->setCachedUpdates(true);
    Q_ItemComissao->afterOpen = [this](db::Dataset&) { Q_ItemComissaoAfterOpen(); };
    DS_ItemComissao = std::make_unique<db::DataSource>(Q_ItemComissao.get());

    // Description and number are selected twice: under accented captions, which suit a list shown
    // to the user, and under their plain names, which code can use as field names. Keep both when
    // changing the list.
    Q_VerificaTabelaPrecoCliente =
        query("Q_VerificaTabelaPrecoCliente",
              "SELECT /*PRG#270*/ T.DESCRICAO \"Descrição\", T.NUMERO_TABELA \"Número\", T.DESCRICAO,"
              " T.NUMERO_TABELA, T.SEQUENCIAL_TABELA_PRECO, T.VARIACAO_UNIDADE_VENDIDA,"
              " T.TIPO_QTDE_NEGOCIADA FROM ORVEX_FIN.CLIENTE_TABELA_PRECO C JOIN ORVEX_VEN.TABELA_PRECO T"
              " ON T.SEQUENCIAL_TABELA_PRECO = C.SEQUENCIAL_TABELA_PRECO WHERE C.CODIGO_CLIENTE = :codigo_cliente"
              " ORDER BY T.NUMERO_TABELA");
    // Selecting from DUAL returns exactly one row, so the function's result can be read straight
    // after opening, though the value may be null.
    Q_CALCULA_FATOR = query("Q_CALCULA_FATOR",
                            "SELECT /*PRG#270*/ ORVEX_VEN.PKG_ITEM_PRECO.CALCULA_FATOR(:SEQUENCIAL_TABELA_PRECO,"
                            " :SEQUENCIAL_PRODUTO, :QUANTIDADE) QUANTIDADE_FATOR FROM DUAL");
    // TRUNC cuts at four decimals without rounding: 1.23456 becomes 1.2345, where rounding would
    // give 1.2346.
    Q_Valor = query("Q_Valor", "SELECT /*PRG#270*/ TRUNC(:valor, 4) VALOR FROM DUAL");
    Q_AnaliseVerificaEstoque = query("Q_AnaliseVerificaEstoque",
                                     "SELECT /*PRG#270*/ VERIFICA_ESTOQUE FROM ORVEX_VEN.PARAMETROS"
                                     " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA");
    Q_ExisteComposicao = query("Q_ExisteComposicao",
                               "SELECT /*PRG#270*/ C.SEQUENCIAL_PRODUTO_FILHO, C.QUANTIDADE FROM ORVEX_VEN.COMPOSICAO C"
                               " WHERE C.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO");
    // Same select as Q_ExisteComposicao but on its own dataset, so one can be walked while the
    // other is reopened for a different product.
    Q_Composicao = query("Q_Composicao",
                         "SELECT /*PRG# 8339*/ C.SEQUENCIAL_PRODUTO_FILHO, C.QUANTIDADE FROM ORVEX_VEN.COMPOSICAO C"
                         " WHERE C.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO");
    // The reverse lookup: the parameter is compared with the child column, and the rows returned
    // are the products that contain the given one. No rows means it is a component of nothing.
    Q_ExisteFilho = query("Q_ExisteFilho",
                          "SELECT /*PRG#270*/ C.SEQUENCIAL_PRODUTO FROM ORVEX_VEN.COMPOSICAO C"
                          " WHERE C.SEQUENCIAL_PRODUTO_FILHO = :SEQUENCIAL_PRODUTO");
    // The attachment is found by the order number appearing anywhere in its observation text, not
    // by a key, so more than one row may come back.
    Q_Situacao_Sintegra = query("Q_Situacao_Sintegra",
                                "SELECT /*PRG#270*/ A.SITUACAO_SINTEGRA FROM ORVEX_FIN.ANEXO_CLIENTE A"
                                " WHERE A.OBSERVACAO LIKE '%' || :pedido || '%'");
    // Whether a row exists is the answer. An item with several lots returns several rows, all with
    // 1, and an item without lots returns an empty result rather than a 0.
    Q_VerificaExpedicao = query("Q_VerificaExpedicao",
                                "SELECT /*PRG#270*/ 1 EXPEDIDO FROM ORVEX_VEN.ITEM_PEDIDO_LOTE"
                                " WHERE SEQUENCIAL_ITEM_PEDIDO = :SEQUENCIAL_ITEM_PEDIDO");
    // Each item is rounded to cents before the sum, so the total matches the rounded item values
    // added up. For unit 'U' the quantity is first turned into weight: 3 pieces * 1.5 * 2.333 =
    // 10.4985, counted as 10.50. For other units the quantity is multiplied by the price directly.
    // An order without items gives 0.
    Q_Limite = query("Q_Limite",
                     "SELECT /*PRG#270*/ NVL(SUM(CASE WHEN IT.TIPO_UNIDADE_MEDIDA = 'U' THEN ROUND(IT.QUANTIDADE *"
                     " PR.PESO_LIQUIDO * IT.VALOR_UNITARIO, 2) ELSE ROUND(IT.QUANTIDADE * IT.VALOR_UNITARIO, 2) END),"
                     " 0) VALOR FROM ORVEX_VEN.ITEM_PEDIDO IT JOIN ORVEX_VEN.PRODUTO PR"
                     " ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO WHERE IT.SEQUENCIAL_PEDIDO = :pedido");
    // The order's items with their chain-store rows and export links, in one transaction.
    Q_ExcluirPedido =
        query("Q_ExcluirPedido",
              "BEGIN /*PRG#270*/ DELETE FROM ORVEX_VEN.PEDIDO_DISTRIBUICAO_REDE"
              " WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO; DELETE FROM ORVEX_VEN.ITEM_PEDIDO_EXPORTACAO"
              " WHERE SEQUENCIAL_ITEM_PEDIDO IN (SELECT SEQUENCIAL_ITEM_PEDIDO FROM ORVEX_VEN.ITEM_PEDIDO"
              " WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO); DELETE FROM ORVEX_VEN.ITEM_PEDIDO"
              " WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO; COMMIT; END;");
    // The statement text is shared with the price release code, so a change to it belongs there
    // and affects both.
    Q_LiberacaoPreco = query("Q_LiberacaoPreco", commercial::kLiberacaoItemPedidoSelect);
    Q_LocalizaColuna = query("Q_LocalizaColuna", orders::SqlColunasRede());
    Q_EspecieCobranca =
        query("Q_EspecieCobranca",
              "SELECT /*PRG#270*/ TIPO, ID_INTEGRACAO_API, TIPO_INTEGRACAO_API, ID_AUTO_TEXTO_INTEGRACAO"
              " FROM ORVEX_FIN.ESPECIE_COBRANCA WHERE ID_ESPECIE_COBRANCA = :ID_ESPECIE_COBRANCA");
    Q_PercentualAgente = query("Q_PercentualAgente",
                               "SELECT /*PRG#270*/ RAZAO_SOCIAL, CODIGO_REPRESENTANTE, PERCENTUAL_LIMITE_PEDIDO,"
                               " ID_TIPO_COMISSAO FROM ORVEX_FIN.REPRESENTANTE"
                               " WHERE CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE");
    // The credit check flag belongs to the pairing of agent and customer, so a pair that is not
    // registered returns no row.
    Q_ConsultaAgente =
        query("Q_ConsultaAgente",
              "SELECT /*PRG#270*/ VERIFICA_LIMITE_CREDITO FROM ORVEX_FIN.CLIENTE_REPRESENTANTE"
              " WHERE CODIGO_REPRESENTANTE = :CODIGO_REPRESENTANTE AND CODIGO_CLIENTE = :CODIGO_CLIENTE");
    // An inner join: an agent without a commission type returns no row instead of a null
    // COMPOSICAO.
    Q_TipoComissao = query("Q_TipoComissao",
                           "SELECT /*PRG#270*/ T.COMPOSICAO FROM ORVEX_FIN.REPRESENTANTE R"
                           " JOIN ORVEX_FIN.TIPO_COMISSAO T ON T.ID_TIPO_COMISSAO = R.ID_TIPO_COMISSAO"
                           " WHERE R.CODIGO_REPRESENTANTE = :codigo_representante");
    // The value of the customer's other orders of the day; with a network
    // limit, of the head office and every branch of it instead.
    Q_Pedidos_Dia =
        query("Q_Pedidos_Dia",
              "SELECT /*PRG#270*/ NVL(SUM(" + orders::ValorItemPedido(true, false) +
                  "), 0) VALOR_TOTAL"
                  " FROM ORVEX_VEN.PEDIDO P JOIN ORVEX_VEN.ITEM_PEDIDO IT ON IT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO"
                  " JOIN ORVEX_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = IT.SEQUENCIAL_PRODUTO"
                  " WHERE P.SEQUENCIAL_PEDIDO <> :P_SEQUENCIAL_PEDIDO AND NVL(P.SITUACAO, ' ') <> 'C'"
                  " AND P.DATA_EMISSAO >= :P_DATA_EMISSAO AND P.DATA_EMISSAO < :P_DATA_EMISSAO + 1"
                  " AND ((NVL(:LIMITE_REDE, 0) = 0 AND P.CODIGO_CLIENTE = :P_CODIGO_CLIENTE)"
                  " OR (:LIMITE_REDE > 0 AND P.CODIGO_CLIENTE IN (SELECT R.CODIGO_CLIENTE"
                  " FROM ORVEX_FIN.CLIENTE R, ORVEX_FIN.CLIENTE C WHERE C.CODIGO_CLIENTE = :P_CODIGO_CLIENTE"
                  " AND ((R.CGC_MATRIZ = C.CGC_MATRIZ AND R.CGC <> C.CGC_MATRIZ) OR R.CGC = C.CGC_MATRIZ))))");
    // Null or 0 keeps the sum to the customer itself, and a value above 0 widens it to the
    // network. A negative value matches neither branch and sums to 0. The day runs from
    // P_DATA_EMISSAO up to but not including the same moment a day later, so pass the date at
    // midnight: 14:00 would count orders until 14:00 of the following day.
    Q_Pedidos_Dia->paramByName("LIMITE_REDE").setDataType(db::DataType::Float);

    // The prices of a product for the order: table, minimum, released,
    // agreed and promotional prices, with the quantity negotiated.
    std::string precos = "SELECT /*PRG#270*/ * FROM TABLE(ORVEX_VEN.PKG_TABELA_PRECO.PPL_TABELA_PRECO(";
    // The package function receives these by position, so the order here must follow its
    // signature; the names serve only to set the values. The same list writes the statement and
    // types the parameters, which keeps the two in step.
    const char* parametrosPreco[] = {"SEQ_TABELA_PRECO",       "SEQ_PRODUTO",
                                     "CODIGO_EMPRESA",         "CODIGO_CLIENTE",
                                     "SEQ_CONDICAO_PAGAMENTO", "DATA",
                                     "SEQUENCIAL_LINHA",       "SEQUENCIAL_REGIAO_VENDA",
                                     "CODIGO_REPRESENTANTE",   "SEQ_ESPECIE_COBRANCA",
                                     "ID_SECAO_COMERCIAL",     "PESO",
                                     "QUANTIDADE_PREVISTA",    "SEQUENCIAL_ITEM_PEDIDO",
                                     "ID_CAMPANHA_FIFO"};
    // The first name gets only a colon and the rest a comma as well, giving ':SEQ_TABELA_PRECO,
    // :SEQ_PRODUTO, :CODIGO_EMPRESA' and so on. The two closing parentheses added afterwards end
    // the function call and TABLE.
    for (std::size_t i = 0; i < std::size(parametrosPreco); ++i)
        precos += std::string(i ? ", :" : ":") + parametrosPreco[i];
    Q_PPL_TABELA_PRECO = query("Q_PPL_TABELA_PRECO", precos + "))");
    // DATA is the one date among them. The name is wrapped in a std::string because == between two
    // char pointers would compare addresses instead of text.
    for (const char* nome : parametrosPreco)
        Q_PPL_TABELA_PRECO->paramByName(nome).setDataType(std::string(nome) == "DATA" ? db::DataType::DateTime
                                                                                      : db::DataType::Float);

    // The promotion of an item (company, table, date, product, agent,
    // condition and price in; promotion, commission, discount and its period out).
    StoredProcPromocao = std::make_unique<db::StoredProc>("StoredProcPromocao");
    StoredProcPromocao->setDatabaseName("Data_Base");
    StoredProcPromocao->setStoredProcName("ORVEX_VEN.PKG_PROMOCAO.VALOR_PROMOCAO");
    // The parameters are added in several loops so that P_DATA stays third in the list. Merging
    // the loops by type would change the order in which they are declared.
    for (const char* nome : {"P_CODIGO_EMPRESA", "P_SEQUENCIAL_TABELA_PRECO"})
        StoredProcPromocao->params().add(nome, db::ParamType::Input, db::DataType::Float);
    StoredProcPromocao->params().add("P_DATA", db::ParamType::Input, db::DataType::DateTime);
    for (const char* nome :
         {"P_SEQUENCIAL_PRODUTO", "P_CODIGO_REPRESENTANTE", "P_SEQUENCIAL_CONDICAO_PAGAMENTO", "P_VALOR_UNITARIO"})
        StoredProcPromocao->params().add(nome, db::ParamType::Input, db::DataType::Float);
    // Outputs hold a meaningful value only after the procedure has run, and reflect the inputs of
    // that last run.
    for (const char* nome : {"P_ID_PROMOCAO", "P_PERCENTUAL_COMISSAO", "P_VALOR_DESCONTO"})
        StoredProcPromocao->params().add(nome, db::ParamType::Output, db::DataType::Float);
    for (const char* nome : {"P_DATA_INICIAL", "P_DATA_FINAL"})
        StoredProcPromocao->params().add(nome, db::ParamType::Output, db::DataType::DateTime);

    // The discount condition that fits the order best: the customer's own
    // before its head office's, the narrowest keys first (a key left
    // empty matches any value, so it comes after the ones that are set).
    const std::string chavesCondicao =
        " AND (CD.CODIGO_EMPRESA IS NULL OR CD.CODIGO_EMPRESA = :codigo_empresa)"
        " AND (CD.CODIGO_REPRESENTANTE IS NULL OR CD.CODIGO_REPRESENTANTE = :codigo_representante)"
        " AND (CD.ID_ESPECIE_COBRANCA IS NULL OR CD.ID_ESPECIE_COBRANCA = :seq_especie_cobranca)"
        " AND (CD.SEQUENCIAL_CONDICAO_PAGAMENTO IS NULL OR CD.SEQUENCIAL_CONDICAO_PAGAMENTO = :seq_condicao_pagamento)"
        " AND (:id_secao_comercial = 0 OR CD.ID_SECAO_COMERCIAL = :id_secao_comercial)";
    // Both halves of the union start from this one text, which guarantees the matching column
    // lists UNION ALL requires. The discount is the financial one when it is above 0, otherwise
    // the instruction one: 0 or null with an instruction discount of 2 gives 2.
    const std::string colunasCondicao =
        "SELECT CD.ID_CONDICAO_DESCONTO, NVL(CD.REDE, 0) REDE, CD.CODIGO_EMPRESA, CD.CODIGO_CLIENTE,"
        " CD.CODIGO_REPRESENTANTE, CD.ID_ESPECIE_COBRANCA, CD.SEQUENCIAL_CONDICAO_PAGAMENTO,"
        " CASE WHEN NVL(CD.DESCONTO_FINANCEIRO, 0) > 0 THEN CD.DESCONTO_FINANCEIRO ELSE CD.DESCONTO_INSTRUCAO END"
        " CONDICAO_DESCONTO_VALOR, CD.DESCONTO_ACRESCER CONDICAO_DESCONTO_ACRESCER"
        " FROM ORVEX_VEN.CONDICAO_DESCONTO CD";
    // REDE sorts 0 before 1, which puts the conditions outside the network first. The filters let
    // through only a key that is equal or null, so DESC NULLS LAST simply places set keys ahead of
    // empty ones, compared from left to right: a condition with the company but no agent beats one
    // with the agent but no company. The first row is the best fit. The section works differently:
    // 0 ignores it, and another value must match exactly, so conditions without a section are then
    // left out.
    Q_CondicaoDesconto =
        query("Q_CondicaoDesconto",
              "SELECT /*DB# 1325*/ * FROM (" + colunasCondicao +
                  " WHERE NVL(CD.REDE, 0) = 0 AND (CD.CODIGO_CLIENTE IS NULL OR CD.CODIGO_CLIENTE = :codigo_cliente)" +
                  chavesCondicao + "\n UNION ALL\n" + colunasCondicao +
                  " JOIN ORVEX_FIN.CLIENTE M ON M.CODIGO_CLIENTE = CD.CODIGO_CLIENTE"
                  " JOIN ORVEX_FIN.CLIENTE F ON F.CGC_MATRIZ = M.CGC AND F.CODIGO_CLIENTE = :codigo_cliente"
                  " WHERE CD.REDE = 1 AND NVL(CD.INCLUIR_REDE, 0) = 1" +
                  chavesCondicao +
                  ") X ORDER BY X.REDE, X.CODIGO_EMPRESA DESC NULLS LAST, X.CODIGO_CLIENTE DESC NULLS LAST,"
                  " X.CODIGO_REPRESENTANTE DESC NULLS LAST, X.ID_ESPECIE_COBRANCA DESC NULLS LAST,"
                  " X.SEQUENCIAL_CONDICAO_PAGAMENTO DESC NULLS LAST");

    // Re-invoicing from an occurrence report: its products for one customer,
    // what is left of each, and the items copied into the new order.
    Q_boletim_ocorrencia_dev_item = query(
        "Q_boletim_ocorrencia_dev_item",
        "SELECT /*PRG# 8339*/ BI.SEQUENCIAL_PRODUTO, BI.OPERACAO, SUM(BI.PESO) PESO_BO, SUM(BI.QUANTIDADE)"
        " QUANTIDADE_BO, BI.VALOR_UNITARIO VALOR_UNITARIO_BO, SUM(BI.VALOR_TOTAL) VALOR_TOTAL_BO,"
        " NVL(BI.CODIGO_UNIDADE_MEDIDA, 'KG') CODIGO_UNIDADE_MEDIDA_BO,"
        " NVL(IT.TIPO_UNIDADE_MEDIDA, DECODE(NVL(BI.CODIGO_UNIDADE_MEDIDA, 'KG'), 'KG', 'P')) TIPO_UNIDADE_MEDIDA,"
        " IT.QUANTIDADE_EXPEDIDO, IT.UNIDADE_MEDIDA_FATURAMENTO, IT.PERMITE_CARREGAR_PRODUCAO_DIA,"
        " IT.QUANTIDADE_FATURAMENTO, IT.VALOR_UNITARIO, IT.VALOR_UNITARIO_FATURAMENTO, IT.VALOR_UNITARIO_TABELA,"
        " IT.SEQUENCIAL_PRODUTO_FATURAMENTO, IT.MODO_EMBARQUE, PR.PESO_BRUTO, PR.QUANTIDADE_EMBALAGEM,"
        " B.TIPO_REFATURAMENTO, NVL(PAR.RASTREABILIDADE_REFATURAMENTO, 0) RASTREABILIDADE_REFATURAMENTO,"
        " MAX(BI.CLIENTE_DESTINO_REFATURAMENTO) CLIENTE_DESTINO_REFATURAMENTO,"
        " ORVEX_VEN.PESO_BRUTO_PRODUTO(BI.SEQUENCIAL_PRODUTO, SUM(BI.PESO), 0, SUM(BI.QUANTIDADE))"
        " QUANTIDADE_PESO_BRUTO_BO"
        " FROM ORVEX_VEN.BOLETIM_OCORRENCIA_DEV_ITEM BI"
        " JOIN ORVEX_VEN.BOLETIM_OCORRENCIA_DEV B ON B.ID_BOLETIM_OCORRENCIA_DEV = BI.ID_BOLETIM_OCORRENCIA_DEV"
        " JOIN ORVEX_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = BI.SEQUENCIAL_PRODUTO"
        " LEFT JOIN ORVEX_VEN.ITEM_PEDIDO IT ON IT.SEQUENCIAL_ITEM_PEDIDO = BI.SEQUENCIAL_ITEM_PEDIDO"
        " LEFT JOIN ORVEX_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = B.SEQUENCIAL_PEDIDO"
        " LEFT JOIN ORVEX_VEN.PARAMETROS PAR ON PAR.CODIGO_EMPRESA = P.CODIGO_EMPRESA"
        " WHERE BI.ID_BOLETIM_OCORRENCIA_DEV = :ID_BOLETIM_OCORRENCIA_DEV"
        " AND (BI.CLIENTE_DESTINO_REFATURAMENTO = :CLIENTE_REFATURAMENTO OR BI.CLIENTE_DESTINO_REFATURAMENTO IS NULL)"
        " GROUP BY BI.SEQUENCIAL_PRODUTO, BI.OPERACAO, BI.VALOR_UNITARIO, BI.CODIGO_UNIDADE_MEDIDA,"
        " IT.TIPO_UNIDADE_MEDIDA, IT.QUANTIDADE_EXPEDIDO, IT.UNIDADE_MEDIDA_FATURAMENTO,"
        " IT.PERMITE_CARREGAR_PRODUCAO_DIA, IT.QUANTIDADE_FATURAMENTO, IT.VALOR_UNITARIO,"
        " IT.VALOR_UNITARIO_FATURAMENTO, IT.VALOR_UNITARIO_TABELA, IT.SEQUENCIAL_PRODUTO_FATURAMENTO,"
        " IT.MODO_EMBARQUE, PR.PESO_BRUTO, PR.QUANTIDADE_EMBALAGEM, B.TIPO_REFATURAMENTO,"
        " PAR.RASTREABILIDADE_REFATURAMENTO"
        " ORDER BY BI.SEQUENCIAL_PRODUTO");
    // The rows are sums over report items that agree on product, operation, price and order item
    // data: 3 and 4 pieces alike in all of these give one row of 7, while the same product at two
    // prices gives two rows. Such a row stands for no single table row, so edits are held in the
    // cache and no update object is attached here.
    Q_boletim_ocorrencia_dev_item->setCachedUpdates(true);
    spQuantidadeRefaturar = std::make_unique<db::StoredProc>("spQuantidadeRefaturar");
    spQuantidadeRefaturar->setDatabaseName("Data_Base");
    spQuantidadeRefaturar->setStoredProcName("ORVEX_VEN.PKG_BOLETIM_PEDIDO_REFATURADO.QUANTIDADEREFATURAMENTO");
    // The remaining quantity depends on all four inputs, so set them again for each product before
    // running the procedure, then read the three outputs together.
    for (const char* nome :
         {"p_id_boletim_ocorrencia", "p_sequencial_produto", "p_sequencial_pedido_refatura", "p_cliente_destino"})
        spQuantidadeRefaturar->params().add(nome, db::ParamType::Input, db::DataType::Float);
    for (const char* nome : {"p_quantidade_refaturar", "p_peso_refaturar", "p_qtde_peso_bruto_refatura"})
        spQuantidadeRefaturar->params().add(nome, db::ParamType::Output, db::DataType::Float);

    Q_IncluirItemRefaturamento =
        query("Q_IncluirItemRefaturamento",
              "SELECT /*PRG# 8339*/ SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, QUANTIDADE,"
              " VALOR_UNITARIO, TIPO_UNIDADE_MEDIDA, MODO_EMBARQUE, PERMITE_CARREGAR_PRODUCAO_DIA, EXPEDIDO,"
              " UNIDADE_MEDIDA_FATURAMENTO, VALOR_UNITARIO_FATURAMENTO, QUANTIDADE_FATURAMENTO,"
              " SEQUENCIAL_PRODUTO_FATURAMENTO, VALOR_UNITARIO_TABELA, QUANTIDADE_EXPEDIDO, QUANTIDADE_PESO,"
              " QUANTIDADE_PESO_BRUTO, TRAVA_QTDE_ITEM_REFATURADO FROM ORVEX_VEN.ITEM_PEDIDO"
              " WHERE SEQUENCIAL_PEDIDO = :P_SEQUENCIAL_PEDIDO");
    // Caching lets the insert go through the update object below, and
    // Q_IncluirItemRefaturamentoAfterPost empties the cache after each post.
    Q_IncluirItemRefaturamento->setCachedUpdates(true);
    // Only inserts: the copied item counts as dispatched, its dispatched
    // quantity a whole number.
    UpdQ_Item_Refaturado = std::make_unique<db::UpdateSql>();
    // The two lists must stay aligned, with 18 entries each. EXPEDIDO is the ninth and is written
    // as a literal 1, so whatever the dataset holds in that field is ignored. ROUND applies only
    // on the way to the table: 12.6 is stored as 13 while the dataset keeps 12.6 until it is
    // reopened. The item's key is taken from the posted row like the other values.
    UpdQ_Item_Refaturado->insertSql().setText(
        "INSERT /*PRG# 8339*/ INTO ORVEX_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO,"
        " SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR_UNITARIO, TIPO_UNIDADE_MEDIDA, MODO_EMBARQUE,"
        " PERMITE_CARREGAR_PRODUCAO_DIA, EXPEDIDO, UNIDADE_MEDIDA_FATURAMENTO, VALOR_UNITARIO_FATURAMENTO,"
        " QUANTIDADE_FATURAMENTO, SEQUENCIAL_PRODUTO_FATURAMENTO, VALOR_UNITARIO_TABELA, QUANTIDADE_EXPEDIDO,"
        " QUANTIDADE_PESO, QUANTIDADE_PESO_BRUTO, TRAVA_QTDE_ITEM_REFATURADO) VALUES (:SEQUENCIAL_ITEM_PEDIDO,"
        " :SEQUENCIAL_PEDIDO, :SEQUENCIAL_PRODUTO, :QUANTIDADE, :VALOR_UNITARIO, :TIPO_UNIDADE_MEDIDA,"
        " :MODO_EMBARQUE, :PERMITE_CARREGAR_PRODUCAO_DIA, 1, :UNIDADE_MEDIDA_FATURAMENTO,"
        " :VALOR_UNITARIO_FATURAMENTO, :QUANTIDADE_FATURAMENTO, :SEQUENCIAL_PRODUTO_FATURAMENTO,"
        " :VALOR_UNITARIO_TABELA, ROUND(:QUANTIDADE_EXPEDIDO), :QUANTIDADE_PESO, :QUANTIDADE_PESO_BRUTO,"
        " :TRAVA_QTDE_ITEM_REFATURADO)");
    Q_IncluirItemRefaturamento->setUpdateObject(UpdQ_Item_Refaturado.get());
    // Posting a row is enough to have it written to the table; code that fills this dataset does
    // not need to apply the updates itself.
    Q_IncluirItemRefaturamento->afterPost = [this](db::Dataset&) { Q_IncluirItemRefaturamentoAfterPost(); };
}

// Sends the copied item just posted to the database through UpdQ_Item_Refaturado, one row per post
// rather than in a batch at the end.
void TF_DigitacaoPedidoDetalhe::Q_IncluirItemRefaturamentoAfterPost() {
    if (!Q_IncluirItemRefaturamento->updatesPending()) return;
    // The order matters: applyUpdates sends the cached rows and commitUpdates then clears them as
    // done. If applying throws, the second call is not reached and the row remains pending.
    Q_IncluirItemRefaturamento->applyUpdates();
    Q_IncluirItemRefaturamento->commitUpdates();
}
