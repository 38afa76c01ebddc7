/*
 * Edits the price releases of one header in bulk: client, representative, price table, payment
 * condition and validity are typed on top, and a grid lists the products beneath. Leaving a header
 * edit resolves its code into a key kept in a v_ member, and the dataset's before-open handler
 * copies those keys into the list query. Rows are edited in a cached dataset, and posting a row is
 * what stores it: the before-post handler checks the price and runs a PL/SQL block. Reloading
 * closes the dataset, so a row still being edited has to be posted first; a refused row throws and
 * stops the reload.
 */
#include "commercial/U_LiberacaoPrecoProduto.h"

#include "commercial/LiberacaoPrecoRegras.h"
#include "commercial/U_LiberacaoPrecoProdutoPadrao.h"
#include "dbutil/U_Global_Library.h"
#include "framework/NumEdit.h"
#include "framework/U_PesquisaGlobal5.h"
#include "platform/core/ValueRollback.h"
#include "platform/db/Convert.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/db/Params.h"
#include "platform/db/Query.h"
#include "platform/db/Transaction.h"
#include "platform/forms/Application.h"
#include "platform/forms/Button.h"
#include "platform/forms/CheckBox.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DBLookupComboBox.h"
#include "platform/forms/DateEdit.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/Edit.h"
#include "platform/forms/Label.h"
#include "platform/forms/Menu.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/TableView.h"

#include <cmath>

namespace {

using commercial::consulta;
using commercial::valor;

// Shared by the check on leaving the condition edit and the one before a row is posted, since
// client or table can change between the two.
constexpr const char* kCondicaoInvalida =
    "Esta Condição de Pagamento não está cadastrada para a tabela de preço informada !";

// A release matches the header: its company, representative, client, table
// and condition, and both dates within its validity. "<Todas>" (company 0)
// matches none.
const char* const kConfere =
    "L.CODIGO_EMPRESA = :EMPRESA AND L.CODIGO_REPRESENTANTE = :REPRESENTANTE\n"
    "   AND L.CODIGO_CLIENTE = :CLIENTE AND L.SEQUENCIAL_TABELA_PRECO = :TABELA_PRECO\n"
    "   AND NVL(L.SEQUENCIAL_CONDICAO_PAGAMENTO, 0) = :CONDICAO_PAGAMENTO\n"
    "   AND :DATA_VENCIMENTO BETWEEN L.DATA_VENCIMENTO AND NVL(L.DATA_VENCIMENTO_FINAL, L.DATA_VENCIMENTO)\n"
    "   AND :DATA_VENCIMENTO_FINAL BETWEEN L.DATA_VENCIMENTO AND NVL(L.DATA_VENCIMENTO_FINAL, L.DATA_VENCIMENTO)";

// Builds the list from three branches: standard products with a matching release, standard
// products without one, and other products with a matching release. The NOT EXISTS tests keep the
// branches apart, so no product comes from two of them. PADRAO is 1 in the first two and 0 in the
// last, and ajustaBotoes uses it to decide whether the row can be deleted.
std::string produtosSql() {
    // Several matching releases of a product collapse into one row per condition and
    // VENDA_LIBERADA: two with equal flags at 10.00 and 9.50 show as a single row at 9.50. UNION
    // ALL pairs columns by position, so a column added or moved here must be added or moved in the
    // literal list of the middle branch too (NULL condition, 0 for VENDA_LIBERADA, the table
    // price, then four zeros).
    const std::string agregados =
        "P.CODIGO_PRODUTO, P.DESCRICAO, P.SEQUENCIAL_PRODUTO, L.SEQUENCIAL_CONDICAO_PAGAMENTO,\n"
        "       L.VENDA_LIBERADA, MIN(L.PRECO_ANTERIOR) PRECO_ANTERIOR, MIN(L.PRECO_LIBERADO) PRECO_LIBERADO,\n"
        "       MAX(L.ALTERA_COMISSAO) ALTERA_COMISSAO, MAX(L.COMISSAO) COMISSAO,\n"
        "       MAX(L.PESO_MINIMO_LIBERACAO) PESO_MINIMO_LIBERACAO";
    // Has to name each column that agregados selects without MIN or MAX; Oracle rejects the
    // statement otherwise. The PADRAO constant needs no entry.
    const std::string grupo =
        " GROUP BY P.CODIGO_PRODUTO, P.DESCRICAO, P.SEQUENCIAL_PRODUTO, L.SEQUENCIAL_CONDICAO_PAGAMENTO, "
        "L.VENDA_LIBERADA\n";
    // The union is wrapped in an outer SELECT because Oracle does not accept an expression such as
    // SO_NUMERO(...) in the ORDER BY of a set operation itself. The plain code as second key
    // settles the order where SO_NUMERO gives equal results. The middle branch takes its price
    // from PRECO_MINIMO, as there is no release to read it from.
    return "/*PRG #6575*/\nSELECT * FROM (\nSELECT " + agregados +
           ", 1 PADRAO\n"
           "  FROM ORVEX_VEN.LIBERACAO_PRECO_PRODUTO PP, ORVEX_VEN.PRODUTO P, ORVEX_VEN.LIBERACAO_PRECO L\n"
           " WHERE P.SEQUENCIAL_PRODUTO = PP.SEQUENCIAL_PRODUTO AND L.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO\n"
           "   AND " +
           kConfere + "\n" + grupo +
           "UNION ALL\n"
           "SELECT P.CODIGO_PRODUTO, P.DESCRICAO, P.SEQUENCIAL_PRODUTO, NULL, 0,\n"
           "       ORVEX_VEN.PKG_TABELA_PRECO.PRECO_MINIMO(:TABELA_PRECO, P.SEQUENCIAL_PRODUTO, :EMPRESA, :CLIENTE,\n"
           "         :CONDICAO_PAGAMENTO, :DATA_VENCIMENTO, P.SEQUENCIAL_LINHA,\n"
           "         (SELECT C.SEQUENCIAL_REGIAO_VENDA FROM ORVEX_FIN.CLIENTE C WHERE C.CODIGO_CLIENTE = :CLIENTE),\n"
           "         :REPRESENTANTE),\n"
           "       0, 0, 0, 0, 1\n"
           "  FROM ORVEX_VEN.LIBERACAO_PRECO_PRODUTO PP, ORVEX_VEN.PRODUTO P\n"
           " WHERE P.SEQUENCIAL_PRODUTO = PP.SEQUENCIAL_PRODUTO\n"
           "   AND NOT EXISTS (SELECT 1 FROM ORVEX_VEN.LIBERACAO_PRECO L\n"
           "                    WHERE L.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO AND " +
           kConfere +
           ")\n"
           "UNION ALL\n"
           "SELECT " +
           agregados +
           ", 0 PADRAO\n"
           "  FROM ORVEX_VEN.PRODUTO P, ORVEX_VEN.LIBERACAO_PRECO L\n"
           " WHERE L.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO\n"
           "   AND NOT EXISTS (SELECT 1 FROM ORVEX_VEN.LIBERACAO_PRECO_PRODUTO PP\n"
           "                    WHERE PP.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO)\n"
           "   AND " +
           kConfere + "\n" + grupo + ") X\nORDER BY ORVEX.SO_NUMERO(CODIGO_PRODUTO), CODIGO_PRODUTO";
}

// Stores one row as update-or-insert. A released price of 0 skips the whole block, so it neither
// creates a release nor changes a stored one. The UPDATE looks for releases of the same header and
// product whose validity covers both header dates; if SQL%ROWCOUNT is 0, a new one is inserted.
// Condition 0 is stored as NULL and compared through NVL, so both spellings mean "no condition".
// With REDE at 1 the minimum weight is stored as NULL whatever was typed.
const char* const kAtualiza =
    "BEGIN\n"
    "  IF :PRECO_LIBERADO <> 0 THEN\n"
    "    UPDATE ORVEX_VEN.LIBERACAO_PRECO\n"
    "       SET PRECO_ANTERIOR = :PRECO_ANTERIOR, PRECO_LIBERADO = :PRECO_LIBERADO,\n"
    "           PESO_MINIMO_LIBERACAO = DECODE(:REDE, 1, NULL, :PESO_MINIMO_LIBERACAO),\n"
    "           DATA_VENCIMENTO = :DATA_VENCIMENTO, DATA_VENCIMENTO_FINAL = :DATA_VENCIMENTO_FINAL,\n"
    "           COMISSAO = :COMISSAO, ALTERA_COMISSAO = :ALTERA_COMISSAO, REDE = :REDE,\n"
    "           VENDA_LIBERADA = :VENDA_LIBERADA, LIBERADO_PRECO_FORA_ALCADA = :LIBERADO_PRECO_FORA_ALCADA\n"
    "     WHERE CODIGO_EMPRESA = :EMPRESA AND CODIGO_REPRESENTANTE = :REPRESENTANTE\n"
    "       AND CODIGO_CLIENTE = :CLIENTE AND SEQUENCIAL_TABELA_PRECO = :TABELA_PRECO\n"
    "       AND NVL(SEQUENCIAL_CONDICAO_PAGAMENTO, 0) = :CONDICAO_PAGAMENTO\n"
    "       AND SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO\n"
    "       AND :DATA_VENCIMENTO BETWEEN DATA_VENCIMENTO AND NVL(DATA_VENCIMENTO_FINAL, DATA_VENCIMENTO)\n"
    "       AND :DATA_VENCIMENTO_FINAL BETWEEN DATA_VENCIMENTO AND NVL(DATA_VENCIMENTO_FINAL, DATA_VENCIMENTO);\n"
    "    IF SQL%ROWCOUNT = 0 THEN\n"
    "      INSERT INTO ORVEX_VEN.LIBERACAO_PRECO (ID_LIBERACAO_PRECO, CODIGO_CLIENTE, CODIGO_EMPRESA,\n"
    "        CODIGO_REPRESENTANTE, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_CONDICAO_PAGAMENTO, SEQUENCIAL_PRODUTO,\n"
    "        PRECO_ANTERIOR, PRECO_LIBERADO, PESO_MINIMO_LIBERACAO, DATA_VENCIMENTO, DATA_VENCIMENTO_FINAL,\n"
    "        COMISSAO, ALTERA_COMISSAO, REDE, VENDA_LIBERADA, LIBERADO_PRECO_FORA_ALCADA)\n"
    "      VALUES (:ID_LIBERACAO_PRECO, :CLIENTE, :EMPRESA, :REPRESENTANTE, :TABELA_PRECO,\n"
    "        DECODE(:CONDICAO_PAGAMENTO, 0, NULL, :CONDICAO_PAGAMENTO), :SEQUENCIAL_PRODUTO, :PRECO_ANTERIOR,\n"
    "        :PRECO_LIBERADO, DECODE(:REDE, 1, NULL, :PESO_MINIMO_LIBERACAO), :DATA_VENCIMENTO,\n"
    "        :DATA_VENCIMENTO_FINAL, :COMISSAO, :ALTERA_COMISSAO, :REDE, :VENDA_LIBERADA,\n"
    "        :LIBERADO_PRECO_FORA_ALCADA);\n"
    "    END IF;\n"
    "  END IF;\n"
    "END;";

// Common start of the client and representative searches. It ends in a comma: the caller must add
// the remaining tables, with an entity source under the alias E, and the WHERE. DISTINCT matters
// because the link table has a row per pair, so a client linked to three representatives would
// otherwise be listed three times.
const char* const kEntidadesLookup =
    "SELECT DISTINCT E.CODIGO_ENTIDADE \"Código\", E.FANTASIA \"Fantasia\", E.NOME \"Razão Social\", "
    "E.CPF_CNPJ \"CNPJ\" FROM ORVEX_FIN.CLIENTE_REPRESENTANTE CR, ";

}  // namespace

// Creates the controls first, then the datasets and data sources, and attaches the handlers last,
// when everything they touch exists. Controls are handed to the form as their owner, while the
// queries and data sources are held by smart pointers of this class; the destructor depends on
// that difference.
TF_LiberacaoPrecoProduto::TF_LiberacaoPrecoProduto(forms::Component* owner, std::string name)
    : TF_Single_Form5(owner, std::move(name)) {
    setCaption("Planilha de Liberação");
    setBounds(0, 0, 900, 560);
    Panel1 = new forms::Panel(this, this, "Panel1");
    Panel1->setAlign(forms::Align::top);
    Panel1->setBounds(0, 0, 900, 150);
    // Hands the label back so that the four name labels beside the edits can be kept and filled
    // later; for the fixed titles the result is dropped.
    auto rotulo = [this](const char* nome, const char* texto, int x, int y, int w) {
        auto* l = new forms::Label(this, Panel1, nome, texto);
        l->setBounds(x, y, w, 16);
        return l;
    };
    // A null hint leaves the button without one, as for the buttons that already carry a text.
    auto botao = [this](forms::Control* pai, const char* nome, const char* texto, const char* hint, int x, int y,
                        int w) {
        auto* b = new forms::SpeedButton(this, pai, nome, texto);
        b->setBounds(x, y, w, 24);
        if (hint) b->setHint(hint);
        return b;
    };
    rotulo("Label_Empresa", "Empresa", 8, 10, 130);
    dblEmpresa = new forms::DBLookupComboBox(this, Panel1, "dblEmpresa");
    dblEmpresa->setBounds(140, 6, 330, 22);
    rotulo("Label_Cliente", "Cliente", 8, 38, 130);
    NumEdit2 = new TNumEdit(this, Panel1, "NumEdit2");
    NumEdit2->setBounds(140, 34, 80, 22);
    // Entity codes are whole numbers, shown without decimals or thousands separator, so 12345
    // stays 12345.
    NumEdit2->SetDecimals(0);
    NumEdit2->SetShowSeparator(false);
    SpeedButton8 = botao(Panel1, "SpeedButton8", "...", "Pesquisa Clientes", 224, 33, 26);
    Label5 = rotulo("Label5", "", 256, 38, 300);
    rotulo("Label_Representante", "Representante", 8, 66, 130);
    NumEdit1 = new TNumEdit(this, Panel1, "NumEdit1");
    NumEdit1->setBounds(140, 62, 80, 22);
    NumEdit1->SetDecimals(0);
    NumEdit1->SetShowSeparator(false);
    SpeedButton2 = botao(Panel1, "SpeedButton2", "...", "Pesquisa Representantes", 224, 61, 26);
    Label2 = rotulo("Label2", "", 256, 66, 300);
    rotulo("Label_Tabela", "Tabela de Preço", 8, 94, 130);
    // Plain text edits for table and condition: their codes are trimmed and bound as text, and an
    // empty edit has a meaning of its own in the exit handlers.
    NumEdit3 = new forms::Edit(this, Panel1, "NumEdit3");
    NumEdit3->setBounds(140, 90, 80, 22);
    SpeedButton3 = botao(Panel1, "SpeedButton3", "...", "Pesquisa Tabela de Preços", 224, 89, 26);
    Label6 = rotulo("Label6", "", 256, 94, 300);
    rotulo("Label_Condicao", "Condição Pagamento", 8, 122, 130);
    NumEdit4 = new forms::Edit(this, Panel1, "NumEdit4");
    NumEdit4->setBounds(140, 118, 80, 22);
    SpeedButton4 = botao(Panel1, "SpeedButton4", "...", "Pesquisa Condições de Pagamento", 224, 117, 26);
    Label9 = rotulo("Label9", "", 256, 122, 300);
    rotulo("Label_Vigencia", "Vigência", 560, 10, 80);
    AdrockDateTimeEdit1 = new forms::DateEdit(this, Panel1, "AdrockDateTimeEdit1");
    AdrockDateTimeEdit1->setBounds(640, 6, 110, 22);
    rotulo("Label_Ate", "até", 756, 10, 24);
    AdrockDateTimeEdit2 = new forms::DateEdit(this, Panel1, "AdrockDateTimeEdit2");
    AdrockDateTimeEdit2->setBounds(782, 6, 110, 22);
    CheckBox1 = new forms::CheckBox(this, Panel1, "CheckBox1", "Rede");
    CheckBox1->setBounds(640, 36, 100, 20);
    b_execute = botao(Panel1, "b_execute", "Executar (F9)", nullptr, 640, 62, 120);
    B_Adiciona = botao(Panel1, "B_Adiciona", "&Incluir", nullptr, 640, 117, 80);
    B_Exclui = botao(Panel1, "B_Exclui", "&Excluir", nullptr, 724, 117, 80);
    b_produtos = botao(Panel1, "b_produtos", "Produtos Padrão", nullptr, 764, 62, 128);

    Panel3 = new forms::Panel(this, this, "Panel3");
    Panel3->setAlign(forms::Align::bottom);
    Panel3->setBounds(0, 0, 900, 26);
    Label_Rodape = new forms::Label(this, Panel3, "Label_Rodape", "");
    Label_Rodape->setBounds(8, 5, 880, 16);

    QEmpresa = std::make_unique<db::Query>("QEmpresa");
    QEmpresa->setDatabaseName("Data_Base");
    // Offers the companies that PERMISSAO_EMPRESA grants, plus the row with code 0. The code is
    // padded to two digits, "(03) " for 3 and "(12) " for 12, so that sorting by the text also
    // puts codes below 100 in numeric order.
    QEmpresa->sql().setText(
        "SELECT * FROM (SELECT CODIGO_EMPRESA, '(' || CASE WHEN CODIGO_EMPRESA < 10 THEN '0' END || CODIGO_EMPRESA "
        "|| ') ' || RAZAO_SOCIAL RAZAO_SOCIAL FROM ORVEX_FIS.EMPRESA WHERE ORVEX.PERMISSAO_EMPRESA(CODIGO_EMPRESA) = "
        "1\n"
        "UNION ALL SELECT 0, '<Todas>' FROM DUAL) X ORDER BY RAZAO_SOCIAL");
    DS_Empresa = std::make_unique<db::DataSource>(QEmpresa.get());
    dblEmpresa->setListSource(DS_Empresa.get());
    dblEmpresa->setKeyField("CODIGO_EMPRESA");
    dblEmpresa->setListField("RAZAO_SOCIAL");

    Q_Produtos = std::make_unique<db::Query>("Q_Produtos");
    Q_Produtos->setDatabaseName("Data_Base");
    // The list is a union of grouped rows and has no single table to write back to. Edits
    // therefore stay in the cache, and Q_Atualiza does the storing from the before-post handler.
    Q_Produtos->setCachedUpdates(true);
    Q_Produtos->sql().setText(produtosSql());
    // Computed columns typed as the release's: a price typed into a row of
    // zeros keeps its cents.
    for (const char* f : {"PRECO_ANTERIOR", "PRECO_LIBERADO", "COMISSAO", "PESO_MINIMO_LIBERACAO"})
        Q_Produtos->addField(f, db::DataType::Float);
    for (const char* f :
         {"SEQUENCIAL_PRODUTO", "SEQUENCIAL_CONDICAO_PAGAMENTO", "VENDA_LIBERADA", "ALTERA_COMISSAO", "PADRAO"})
        Q_Produtos->addField(f, db::DataType::Integer);
    Q_Produtos->addField("CODIGO_PRODUTO", db::DataType::String, 20);
    Q_Produtos->addField("DESCRICAO", db::DataType::String, 100);
    DS_Produtos = std::make_unique<db::DataSource>(Q_Produtos.get());

    DTVProduto = new grid::TableView(this, this, "DTVProduto");
    DTVProduto->setAlign(forms::Align::client);
    DTVProduto->setDataSource(DS_Produtos.get());
    DTVProduto->setEnterMovesToNextCell(true);
    DTVProduto->setFooterVisible(true);
    struct Coluna {
        const char* campo;
        const char* titulo;
        int largura;
        bool editavel;
    };
    // The order matters to the keyboard flow: B_AdicionaClick and FormKeyUp put the focus on
    // column 0, which has to be the product code, and Tab or Enter on COMISSAO starts the next new
    // row, so the commission belongs at the end. Description and table price are read-only because
    // BuscaProdutoPlanilha fills them.
    const Coluna colunas[] = {{"CODIGO_PRODUTO", "Código", 80, true},
                              {"DESCRICAO", "Descrição", 250, false},
                              {"PESO_MINIMO_LIBERACAO", "Peso Mínimo", 90, true},
                              {"PRECO_ANTERIOR", "Preço Tabela", 90, false},
                              {"PRECO_LIBERADO", "Preço Liberado", 100, true},
                              {"VENDA_LIBERADA", "Forçar Venda Liberada", 150, true},
                              {"ALTERA_COMISSAO", "", 24, true},
                              {"COMISSAO", "Comissão", 80, true}};
    for (const Coluna& c : colunas) {
        grid::GridColumn& col = DTVProduto->createColumn(std::string("DTVProduto") + c.campo, c.campo);
        col.setCaption(c.titulo);
        col.setWidth(c.largura);
        col.setEditable(c.editavel);
        // The flags are integer fields, so the check boxes use 1 and 0, the same values the list
        // query and Q_ProdutosAfterInsert supply.
        if (std::string(c.campo) == "VENDA_LIBERADA" || std::string(c.campo) == "ALTERA_COMISSAO")
            col.setCheckBox("1", "0");
    }
    // Counts the listed products under the code column.
    grid::FooterItem contagem;
    contagem.kind = grid::SummaryKind::count;
    contagem.column = DTVProduto->columnByFieldName("CODIGO_PRODUTO");
    contagem.format = "0";
    DTVProduto->addFooterItem(contagem);

    Q_Entidade = std::make_unique<db::Query>("Q_Entidade");
    Q_Entidade->setDatabaseName("Data_Base");
    // Turns a typed client code into the entity id. NumEdit2Exit leaves it open because it reads
    // the id a second time as a number.
    Q_Entidade->sql().setText("SELECT ID_ENTIDADE FROM ORVEX_VEN.ENTIDADE WHERE CODIGO_ENTIDADE = :CODIGO_ENTIDADE");
    Q_Parametros = std::make_unique<db::Query>("Q_Parametros");
    Q_Parametros->setDatabaseName("Data_Base");
    // Reopened for the combo's company before each load of the list; Q_ProdutosAfterOpen and
    // CheckBox1Click then read the open result.
    Q_Parametros->sql().setText(
        "SELECT LIBERAR_PRECO_ACORDO_QTDE_NEG FROM ORVEX_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA");
    Q_PermissaoUsuario = std::make_unique<db::Query>("Q_PermissaoUsuario");
    Q_PermissaoUsuario->setDatabaseName("Data_Base");
    // USER is the Oracle user of the session, so the permission found is that of whoever is
    // connected and no parameter is needed.
    Q_PermissaoUsuario->sql().setText(
        "SELECT PERMITE_PREC_FORA_FX_LIBERACAO FROM ORVEX_RH.FUNCIONARIO WHERE USERNAME = TRIM(USER)");
    Q_Atualiza = std::make_unique<db::Query>("Q_Atualiza");
    Q_Atualiza->setDatabaseName("Data_Base");
    Q_Atualiza->sql().setText(kAtualiza);

    onCreate = [this](forms::Component* s) { FormCreate(s); };
    onShow = [this](forms::Component* s) { FormShow(s); };
    setKeyPreview(true);
    // Despite its name, FormKeyUp answers the key-down event. Key preview lets the form see Tab
    // and Enter while the grid has the focus.
    onKeyDown = [this](forms::Component* s, forms::Key& k, forms::ShiftState sh) { FormKeyUp(s, k, sh); };
    B_Sair->onClick = [this](forms::Component* s) { B_SairClick(s); };
    NumEdit1->onExit = [this](forms::Component* s) { NumEdit1Exit(s); };
    NumEdit2->onExit = [this](forms::Component* s) { NumEdit2Exit(s); };
    NumEdit3->onExit = [this](forms::Component* s) { NumEdit3Exit(s); };
    NumEdit4->onExit = [this](forms::Component* s) { NumEdit4Exit(s); };
    SpeedButton2->onClick = [this](forms::Component* s) { SpeedButton2Click(s); };
    SpeedButton8->onClick = [this](forms::Component* s) { SpeedButton8Click(s); };
    SpeedButton3->onClick = [this](forms::Component* s) { SpeedButton3Click(s); };
    SpeedButton4->onClick = [this](forms::Component* s) { SpeedButton4Click(s); };
    const std::pair<forms::Control*, forms::SpeedButton*> teclas[] = {
        {NumEdit2, SpeedButton8}, {NumEdit1, SpeedButton2}, {NumEdit3, SpeedButton3}, {NumEdit4, SpeedButton4}};
    // F3 in a header edit does the same as its search button. The enabled test makes the key
    // follow the button: with a unit table the condition search is disabled and F3 does nothing
    // there. The init capture is needed because C++17 does not allow a structured binding to be
    // captured directly.
    for (const auto& [edit, botao] : teclas)
        edit->onKeyDown = [b = botao](forms::Component*, forms::Key& key, forms::ShiftState) {
            if (key == forms::keys::f3 && b->enabled()) b->click();
        };
    AdrockDateTimeEdit2->onExit = [this](forms::Component* s) { AdrockDateTimeEdit2Exit(s); };
    dblEmpresa->onClick = [this](forms::Component* s) { dblEmpresaClick(s); };
    dblEmpresa->onCloseUp = [this](forms::Component* s) { dblEmpresaClick(s); };
    CheckBox1->onClick = [this](forms::Component* s) { CheckBox1Click(s); };
    b_execute->onClick = [this](forms::Component* s) { b_executeClick(s); };
    B_Adiciona->onClick = [this](forms::Component* s) { B_AdicionaClick(s); };
    B_Exclui->onClick = [this](forms::Component* s) { B_ExcluiClick(s); };
    b_produtos->onClick = [this](forms::Component* s) { b_produtosClick(s); };
    // Opening runs before-open (parameters) and then after-open (columns and buttons), so a plain
    // close and open is enough to bring the list in line with the header.
    Q_Produtos->beforeOpen = [this](db::Dataset&) { Q_ProdutosBeforeOpen(); };
    Q_Produtos->afterOpen = [this](db::Dataset&) { Q_ProdutosAfterOpen(); };
    Q_Produtos->afterInsert = [this](db::Dataset&) { Q_ProdutosAfterInsert(); };
    Q_Produtos->afterScroll = [this](db::Dataset&) { Q_ProdutosAfterScroll(); };
    Q_Produtos->beforePost = [this](db::Dataset&) { Q_ProdutosBeforePost(); };
    Q_Produtos->afterDelete = [this](db::Dataset&) { Q_ProdutosAfterDelete(); };
    DTVProduto->onKeyDown = [this](forms::Component* s, forms::Key& k, forms::ShiftState sh) {
        DTVProdutoKeyDown(s, k, sh);
    };
    DTVProduto->onFocusedRecordChanged = [this](forms::Component* s) { DTVProdutoFocusedRecordChanged(s); };
    // Entering or clicking the grid refreshes the footer hint, which depends on the focused
    // column.
    DTVProduto->onEnter = [this](forms::Component*) { DTVProdutoFocusedItemChanged(); };
    DTVProduto->onClick = [this](forms::Component*) { DTVProdutoFocusedItemChanged(); };
    // The shortcuts of the row buttons and of the list.
    const std::pair<const char*, forms::SpeedButton*> atalhos[] = {
        {"Ctrl+Insert", B_Adiciona}, {"Ctrl+Delete", B_Exclui}, {"F9", b_execute}};
    const char* const nomes[] = {"Incluir1", "Excluir1", "Execute1"};
    const char* const titulos[] = {"&Incluir", "&Excluir", "Execute"};
    // The three arrays are read with the same index, so entry i of each must describe the same
    // command. The shortcut goes through the button's enabled state: Ctrl+Delete on a standard
    // product does nothing, just as its button is disabled.
    for (int i = 0; i < 3; ++i) {
        auto* item = new forms::MenuItem(this, PopupMenu3, nomes[i], titulos[i], atalhos[i].first);
        item->onClick = [b = atalhos[i].second](forms::Component*) {
            if (b->enabled()) b->click();
        };
    }
    auto* produtos = new forms::MenuItem(this, PopupMenu3, "ProdutosPadrao1", "&Produtos Padrão", "");
    produtos->onClick = [this](forms::Component*) { b_produtos->click(); };
}

// The dataset handlers are detached first, so that a post, scroll or open set off by the teardown
// can neither store a half-typed row nor reach controls that are going away.
TF_LiberacaoPrecoProduto::~TF_LiberacaoPrecoProduto() {
    Q_Produtos->beforePost = nullptr;
    Q_Produtos->afterScroll = nullptr;
    Q_Produtos->afterOpen = nullptr;
    Q_Produtos->beforeOpen = nullptr;
    quiet();
    // Must happen here and not be left to the base class. The grid and the company combo point at
    // data sources owned by members of this class, and those members are gone by the time a base
    // destructor runs.
    destroyComponents();
}

void TF_LiberacaoPrecoProduto::FormCreate(forms::Component* sender) { TF_Single_Form5::FormCreate(sender); }

// Dates and company have to be in place before the first load, because the before-open handler
// reads them. QEmpresa is opened before the key is set so that the combo has the row to show.
void TF_LiberacaoPrecoProduto::FormShow(forms::Component* sender) {
    TF_Single_Form5::FormShow(sender);
    const db::Value atual = RetornaEmpresaAtual();
    // No current company becomes 0. Any other value must hold a 64-bit integer, as std::get throws
    // on a different type.
    v_codigo_empresa = db::isNull(atual) ? 0.0 : double(std::get<std::int64_t>(atual));
    // Drops the time of day: 45000.75 becomes 45000. With the time kept, a release whose last day
    // is stored as 45000 would no longer cover today, because 45000.75 lies after it.
    const db::DateTime hoje{std::floor(RetornaDataServidor().days)};
    AdrockDateTimeEdit1->setDate(hoje);
    AdrockDateTimeEdit2->setDate(hoje);
    QEmpresa->close();
    QEmpresa->open();
    dblEmpresa->setKeyValue(std::int64_t(v_codigo_empresa));
    // Loads even when the header is incomplete: the after-open handler then disables the grid and
    // the row buttons until client, representative and table are known.
    b_executeClick(nullptr);
    if (dblEmpresa->canFocus()) dblEmpresa->setFocus();
    Label_Rodape->setCaption("");
}

// The combo's key may arrive as an integer, as FormShow sets it, or as a floating-point number.
// Anything else, null included, counts as 0, the "<Todas>" row.
double TF_LiberacaoPrecoProduto::empresaCombo() const {
    const db::Value v = dblEmpresa->keyValue();
    if (const auto* i = std::get_if<std::int64_t>(&v)) return double(*i);
    if (const auto* d = std::get_if<double>(&v)) return *d;
    return 0;
}

// Shows the message, moves the focus if an edit is given, and leaves by throwing db::Abort.
// Callers rely on this and have no return after it, so whatever must be reset has to be reset
// before the call.
void TF_LiberacaoPrecoProduto::falha(const std::string& texto, bool erro, forms::Control* foco) {
    forms::messageDlg(texto, erro ? forms::MsgKind::error : forms::MsgKind::warning, {forms::MsgButton::ok});
    if (foco && foco->canFocus()) foco->setFocus();
    throw db::Abort();
}

// Posting runs Q_ProdutosBeforePost, so this may write to the database or throw if the row is
// refused. In the second case the caller's next step, such as closing the list, does not happen
// and the typed row stays.
void TF_LiberacaoPrecoProduto::postaPendente() {
    if (Q_Produtos->active() && Q_Produtos->editing()) Q_Produtos->post();
}

// A refused row throws before the base class is reached, so the form stays open for the
// correction.
void TF_LiberacaoPrecoProduto::B_SairClick(forms::Component* sender) {
    postaPendente();
    TF_Single_Form5::B_SairClick(sender);
}

// Starts the chain that fills the rest of the header: the client gives the representative, the
// representative gives the table, and the table gives the condition. Each step uses the key set by
// the one before, so the order of the calls cannot change.
void TF_LiberacaoPrecoProduto::NumEdit2Exit(forms::Component*) {
    Q_Entidade->close();
    Q_Entidade->paramByName("CODIGO_ENTIDADE").setAsFloat(NumEdit2->Value());
    Q_Entidade->open();
    // An unknown code leaves the id null. The next query compares with null, finds no row, and so
    // the client key becomes 0 and the name is emptied.
    const db::Value id = Q_Entidade->eof() ? db::Value{} : Q_Entidade->fieldByName("ID_ENTIDADE").value();
    auto cli = consulta(
        "SELECT C.CODIGO_CLIENTE, E.FANTASIA FROM ORVEX_VEN.ENTIDADE E LEFT JOIN ORVEX_FIN.CLIENTE C "
        "ON C.ID_ENTIDADE = E.ID_ENTIDADE WHERE E.ID_ENTIDADE = :ID",
        {{"ID", id}});
    // The left join returns a row for an entity that has no client record too: its name is still
    // shown, but its client code is null.
    v_codigo_cliente = cli->eof() ? 0.0 : valor(cli->fieldByName("CODIGO_CLIENTE"));
    Label5->setCaption(cli->eof() ? "" : cli->fieldByName("FANTASIA").asString());
    const double idEntidade = db::isNull(id) ? 0.0 : valor(Q_Entidade->fieldByName("ID_ENTIDADE"));
    if (idEntidade != 0 && EntidadeAtiva(idEntidade) != 1) {
        // Cleared before falha, which throws: otherwise the header would go on holding the key of
        // an inactive client.
        v_codigo_cliente = 0;
        falha("Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ", true,
              nullptr);
    }
    // Looks at links that are not marked as deleted. The descending order proposes the highest
    // entity code: with representatives 12 and 40 the edit receives 40.
    auto reps = consulta(
        "SELECT E.CODIGO_ENTIDADE FROM ORVEX_FIN.CLIENTE_REPRESENTANTE CR, ORVEX_FIN.REPRESENTANTE R, "
        "ORVEX_VEN.ENTIDADE E WHERE R.CODIGO_REPRESENTANTE = CR.CODIGO_REPRESENTANTE "
        "AND E.ID_ENTIDADE = R.ID_ENTIDADE AND CR.CODIGO_CLIENTE = :CLIENTE "
        "AND CR.DATA_EXCLUSAO IS NULL AND CR.USUARIO_EXCLUSAO IS NULL ORDER BY E.CODIGO_ENTIDADE DESC",
        {{"CLIENTE", v_codigo_cliente}});
    if (reps->eof())
        falha("Atenção! O cliente informado não está parametrizado em nenhum Representante. Por favor, verifique!",
              true, nullptr);
    NumEdit1->SetValue(valor(reps->fieldByName("CODIGO_ENTIDADE")));
    // Called directly so that key and name follow the proposed code. It has to finish before the
    // table query below, which filters by v_codigo_representante; if the representative is
    // inactive it throws and no table is proposed.
    NumEdit1Exit(NumEdit1);
    auto tabelas = consulta(
        "SELECT T.NUMERO_TABELA FROM ORVEX_VEN.TABELA_PRECO_REPRESENTANTE R, "
        "ORVEX_VEN.TABELA_PRECO T WHERE T.SEQUENCIAL_TABELA_PRECO = R.SEQUENCIAL_TABELA_PRECO "
        "AND R.CODIGO_REPRESENTANTE = :REPRESENTANTE AND NVL(T.CANCELADO, 0) <> 1 "
        "AND T.CODIGO_EMPRESA = :EMPRESA",
        {{"REPRESENTANTE", v_codigo_representante}, {"EMPRESA", empresaCombo()}});
    // With no table for this representative and company the edit is emptied, which makes
    // NumEdit3Exit fall back to the client's own table.
    NumEdit3->setText(tabelas->eof() ? "" : tabelas->fieldByName("NUMERO_TABELA").asString());
    NumEdit3Exit(NumEdit3);
}

// Key and name are cleared first, so each early way out (code 0, unknown code, inactive entity)
// leaves the header without a representative and cabecalhoCompleto false.
void TF_LiberacaoPrecoProduto::NumEdit1Exit(forms::Component*) {
    v_codigo_representante = 0;
    Label2->setCaption("");
    // Code 0 means that none was typed, and is accepted without a message.
    if (NumEdit1->Value() == 0) return;
    auto rep = consulta(
        "SELECT R.CODIGO_REPRESENTANTE, E.ID_ENTIDADE, E.FANTASIA FROM ORVEX_VEN.ENTIDADE E, "
        "ORVEX_FIN.REPRESENTANTE R WHERE R.ID_ENTIDADE = E.ID_ENTIDADE AND E.CODIGO_ENTIDADE = :CODIGO",
        {{"CODIGO", NumEdit1->Value()}});
    if (rep->eof()) falha("Representante não cadastrado!", false, NumEdit1);
    if (EntidadeAtiva(valor(rep->fieldByName("ID_ENTIDADE"))) != 1)
        falha("Atenção! Esse Agente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ", true,
              nullptr);
    v_codigo_representante = valor(rep->fieldByName("CODIGO_REPRESENTANTE"));
    Label2->setCaption(rep->fieldByName("FANTASIA").asString());
}

// Resolves the table for the combo's company and then decides about the payment condition from the
// table's price type. The key is cleared first, so it stays 0 if neither the typed number nor the
// client supplies a table.
void TF_LiberacaoPrecoProduto::NumEdit3Exit(forms::Component*) {
    v_sequencial_tabela_preco = 0;
    Label6->setCaption("");
    auto t = consulta(
        "SELECT SEQUENCIAL_TABELA_PRECO, DESCRICAO, TIPO_PRECO, VARIACAO_UNIDADE_VENDIDA "
        "FROM ORVEX_VEN.TABELA_PRECO WHERE NUMERO_TABELA = :NUMERO "
        "AND CODIGO_EMPRESA = :EMPRESA",
        {{"NUMERO", db::trimmed(NumEdit3->text())}, {"EMPRESA", empresaCombo()}});
    // An empty edit and an unknown number are treated alike: both go on to the client's own table
    // below, whose number then replaces what was typed.
    if (!db::trimmed(NumEdit3->text()).empty() && !t->eof()) {
        v_sequencial_tabela_preco = valor(t->fieldByName("SEQUENCIAL_TABELA_PRECO"));
        Label6->setCaption(t->fieldByName("DESCRICAO").asString());
        v_variacao_unidade_vendida = valor(t->fieldByName("VARIACAO_UNIDADE_VENDIDA"));
        // Price types other than "UN" take a payment condition. The edit is reopened, as an
        // earlier unit table may have disabled it, and the condition tied to the client's
        // situation is proposed.
        if (t->fieldByName("TIPO_PRECO").asString() != "UN") {
            NumEdit4->setEnabled(true);
            SpeedButton4->setEnabled(true);
            auto c = consulta(
                "SELECT CP.CODIGO_CONDICAO_PAGAMENTO FROM ORVEX_FIN.CLIENTE C, "
                "ORVEX_FIN.CONDICAO_SITUACAO S, ORVEX_VEN.CONDICAO_PAGAMENTO CP "
                "WHERE S.SEQUENCIAL_SITUACAO_CLIENTE = C.SEQUENCIAL_SITUACAO_CLIENTE "
                "AND CP.SEQUENCIAL_CONDICAO_PAGAMENTO = S.SEQUENCIAL_CONDICAO_PAGAMENTO "
                "AND C.CODIGO_CLIENTE = :CLIENTE",
                {{"CLIENTE", v_codigo_cliente}});
            NumEdit4->setText(c->eof() ? "" : c->fieldByName("CODIGO_CONDICAO_PAGAMENTO").asString());
            // Checks the proposal against client and table, so both keys must be set by now. A
            // valid condition also loads the list; an empty proposal just leaves the condition key
            // at 0.
            NumEdit4Exit(NumEdit4);
        } else {
            // A unit table has no condition: its releases are stored without one.
            NumEdit4->setText("");
            Label9->setCaption("");
            NumEdit4->setEnabled(false);
            SpeedButton4->setEnabled(false);
            v_sequencial_condicao_pagamento = 0;
        }
        return;
    }
    // The fallback: the table recorded on the client, unless it is cancelled.
    auto propria = consulta(
        "SELECT T.SEQUENCIAL_TABELA_PRECO, T.NUMERO_TABELA, T.DESCRICAO, "
        "T.VARIACAO_UNIDADE_VENDIDA FROM ORVEX_FIN.CLIENTE C, ORVEX_VEN.TABELA_PRECO T "
        "WHERE T.SEQUENCIAL_TABELA_PRECO = C.SEQUENCIAL_TABELA_PRECO "
        "AND NVL(T.CANCELADO, 0) <> 1 AND C.CODIGO_CLIENTE = :CLIENTE",
        {{"CLIENTE", v_codigo_cliente}});
    // The client has no usable table either. The key stays 0 and the header counts as incomplete.
    if (propria->eof()) return;
    v_sequencial_tabela_preco = valor(propria->fieldByName("SEQUENCIAL_TABELA_PRECO"));
    v_variacao_unidade_vendida = valor(propria->fieldByName("VARIACAO_UNIDADE_VENDIDA"));
    NumEdit3->setText(propria->fieldByName("NUMERO_TABELA").asString());
    Label6->setCaption(propria->fieldByName("DESCRICAO").asString());
}

// Turns the condition code into its key, checks it against client and table, and loads the list
// when it fits.
void TF_LiberacaoPrecoProduto::NumEdit4Exit(forms::Component*) {
    v_sequencial_condicao_pagamento = 0;
    const std::string codigo = db::trimmed(NumEdit4->text());
    // An empty code is allowed and leaves the key at 0, which matches releases stored without a
    // condition.
    if (codigo.empty()) return;
    auto c = consulta(
        "SELECT SEQUENCIAL_CONDICAO_PAGAMENTO, DESCRICAO FROM ORVEX_VEN.CONDICAO_PAGAMENTO "
        "WHERE CODIGO_CONDICAO_PAGAMENTO = :CODIGO",
        {{"CODIGO", codigo}});
    if (c->eof()) {
        forms::application().messageBox("Condição não informada ou não cadastrada!", "Atenção",
                                        forms::mb::ok | forms::mb::iconWarning);
        if (NumEdit4->canFocus()) NumEdit4->setFocus();
        throw db::Abort();
    }
    v_sequencial_condicao_pagamento = valor(c->fieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO"));
    if (commercial::condicaoValida(v_sequencial_condicao_pagamento, v_codigo_cliente, v_sequencial_tabela_preco)) {
        Label9->setCaption(c->fieldByName("DESCRICAO").asString());
        // The condition closes the header chain, so the products can be listed at this point
        // without pressing F9.
        b_executeClick(nullptr);
        return;
    }
    v_sequencial_tabela_preco = 0;
    Label9->setCaption("");
    falha(kCondicaoInvalida, false, NumEdit4);
}

// A picked client goes through the same exit handler as a typed one, so representative, table and
// condition follow. A null result means nothing was picked and leaves the header as it was.
void TF_LiberacaoPrecoProduto::SpeedButton8Click(forms::Component*) {
    const db::Value v = F_PesquisaGlobal5->Open(
        std::string(kEntidadesLookup) +
            "ORVEX_FIN.CLIENTE C, ORVEX_VEN.V_ENTIDADE E WHERE C.CODIGO_CLIENTE = CR.CODIGO_CLIENTE "
            "AND E.ID_ENTIDADE = C.ID_ENTIDADE AND CR.DATA_EXCLUSAO IS NULL AND CR.USUARIO_EXCLUSAO IS NULL",
        1, 2, 3, pgWordSearch, "Fantasia");
    if (db::isNull(v)) return;
    NumEdit2->SetValue(db::toFloat(v, "Código"));
    NumEdit2Exit(NumEdit2);
}

// Lists the representatives linked to the current client, so the client has to be chosen first.
// The search takes finished SQL text without parameters, which is why the key is written into it
// as a number.
void TF_LiberacaoPrecoProduto::SpeedButton2Click(forms::Component*) {
    const db::Value v = F_PesquisaGlobal5->Open(
        std::string(kEntidadesLookup) +
            "ORVEX_FIN.REPRESENTANTE R, ORVEX_VEN.V_ENTIDADE E WHERE R.CODIGO_REPRESENTANTE = CR.CODIGO_REPRESENTANTE "
            "AND E.ID_ENTIDADE = R.ID_ENTIDADE AND CR.DATA_EXCLUSAO IS NULL AND CR.USUARIO_EXCLUSAO IS NULL "
            "AND CR.CODIGO_CLIENTE = " +
            commercial::numeroSql(v_codigo_cliente),
        1, 2, 3, pgWordSearch, "Fantasia");
    if (db::isNull(v)) return;
    NumEdit1->SetValue(db::toFloat(v, "Código"));
    NumEdit1Exit(NumEdit1);
}

// Limited to tables that are linked to the current representative, belong to the combo's company
// and are not cancelled.
void TF_LiberacaoPrecoProduto::SpeedButton3Click(forms::Component*) {
    const db::Value v = F_PesquisaGlobal5->Open(
        "SELECT T.NUMERO_TABELA \"Número Tabela\", T.DESCRICAO \"Descrição\" FROM ORVEX_VEN.TABELA_PRECO T, "
        "ORVEX_VEN.TABELA_PRECO_REPRESENTANTE R WHERE R.SEQUENCIAL_TABELA_PRECO = T.SEQUENCIAL_TABELA_PRECO "
        "AND NVL(T.CANCELADO, 0) <> 1 AND R.CODIGO_REPRESENTANTE = " +
            commercial::numeroSql(v_codigo_representante) +
            " AND T.CODIGO_EMPRESA = " + commercial::numeroSql(empresaCombo()),
        1, 1, 3, pgWordSearch);
    if (db::isNull(v)) return;
    NumEdit3->setText(db::toText(v));
    NumEdit3Exit(NumEdit3);
}

// Offers the conditions that condicoesValidasSql admits for the current client and table. The code
// is the second column of this list, hence the 2 where the other searches pass 1.
void TF_LiberacaoPrecoProduto::SpeedButton4Click(forms::Component*) {
    const db::Value v = F_PesquisaGlobal5->Open(
        "SELECT DISTINCT CP.DESCRICAO \"Descrição\", CP.CODIGO_CONDICAO_PAGAMENTO \"Código\" "
        "FROM ORVEX_FIN.CONDICAO_SITUACAO S, ORVEX_VEN.CONDICAO_PAGAMENTO CP "
        "WHERE CP.SEQUENCIAL_CONDICAO_PAGAMENTO = S.SEQUENCIAL_CONDICAO_PAGAMENTO AND " +
            commercial::condicoesValidasSql(v_codigo_cliente, v_sequencial_tabela_preco),
        2, 1, 3, pgWordSearch);
    if (db::isNull(v)) return;
    NumEdit4->setText(db::toText(v));
    NumEdit4Exit(NumEdit4);
}

// The end date triggers the reload. The start date has no handler of its own; its value is picked
// up at the next load.
void TF_LiberacaoPrecoProduto::AdrockDateTimeEdit2Exit(forms::Component*) { b_executeClick(nullptr); }

void TF_LiberacaoPrecoProduto::dblEmpresaClick(forms::Component*) { b_executeClick(nullptr); }

// Q_Parametros is opened by the list's before-open handler, so it can be read here once the list
// is active. Ticking the box locks the weight column, because the update block stores no minimum
// weight for a network release. Unticking does not unlock it: the next load decides that in
// Q_ProdutosAfterOpen.
void TF_LiberacaoPrecoProduto::CheckBox1Click(forms::Component*) {
    if (!Q_Produtos->active()) return;
    const bool parametro =
        !Q_Parametros->eof() && valor(Q_Parametros->fieldByName("LIBERAR_PRECO_ACORDO_QTDE_NEG")) == 1;
    if (CheckBox1->checked() || !parametro) DTVProduto->columnByFieldName("PESO_MINIMO_LIBERACAO")->setEditable(false);
}

// The one way the list is reloaded. The pending row is posted first because closing would discard
// it, and the open then reads the header afresh.
void TF_LiberacaoPrecoProduto::b_executeClick(forms::Component*) {
    postaPendente();
    Q_Produtos->close();
    Q_Produtos->open();
}

// The condition is left out on purpose: tables of type "UN" have none, and 0 is a valid value
// there.
bool TF_LiberacaoPrecoProduto::cabecalhoCompleto() const {
    return v_codigo_representante != 0 && v_codigo_cliente != 0 && v_sequencial_tabela_preco != 0;
}

// Runs at each open, so the list reflects the header of that moment and not that of the last
// search.
void TF_LiberacaoPrecoProduto::Q_ProdutosBeforeOpen() {
    db::Query& q = *Q_Produtos;
    q.paramByName("EMPRESA").setAsFloat(empresaCombo());
    q.paramByName("REPRESENTANTE").setAsFloat(v_codigo_representante);
    q.paramByName("CLIENTE").setAsFloat(v_codigo_cliente);
    q.paramByName("TABELA_PRECO").setAsFloat(v_sequencial_tabela_preco);
    q.paramByName("CONDICAO_PAGAMENTO").setAsFloat(v_sequencial_condicao_pagamento);
    q.paramByName("DATA_VENCIMENTO").setAsDateTime(AdrockDateTimeEdit1->date());
    q.paramByName("DATA_VENCIMENTO_FINAL").setAsDateTime(AdrockDateTimeEdit2->date());
    // Reopened each time because the setting belongs to a company and the combo may have changed.
    // It stays open for the code that runs after the load.
    Q_Parametros->close();
    Q_Parametros->paramByName("CODIGO_EMPRESA").setAsFloat(empresaCombo());
    Q_Parametros->open();
}

// An incomplete header locks the grid and both row buttons. Delete also needs a row with PADRAO 0,
// since a standard product is listed even without a release. The emptiness test comes before the
// field is read. It runs after opening and whenever the current row changes.
void TF_LiberacaoPrecoProduto::ajustaBotoes() {
    const bool completo = cabecalhoCompleto();
    B_Adiciona->setEnabled(completo);
    DTVProduto->setEnabled(completo);
    B_Exclui->setEnabled(completo && Q_Produtos->active() && !Q_Produtos->isEmpty() &&
                         valor(Q_Produtos->fieldByName("PADRAO")) == 0);
}

void TF_LiberacaoPrecoProduto::Q_ProdutosAfterOpen() {
    db::Query& q = *Q_Produtos;
    ajustaBotoes();
    for (const char* f : {"PRECO_ANTERIOR", "PRECO_LIBERADO", "COMISSAO"}) q.fieldByName(f).setDisplayFormat(",0.00");
    db::Field& peso = q.fieldByName("PESO_MINIMO_LIBERACAO");
    peso.setDisplayFormat(",0.000");
    const bool parametro =
        !Q_Parametros->eof() && valor(Q_Parametros->fieldByName("LIBERAR_PRECO_ACORDO_QTDE_NEG")) == 1;
    const bool variacao = v_variacao_unidade_vendida == 1;
    grid::GridColumn* coluna = DTVProduto->columnByFieldName("PESO_MINIMO_LIBERACAO");
    // The weight can be typed in two cases: the company's setting is on and the release is not for
    // a network, or the table varies by quantity. In the second case the box and the setting do
    // not matter.
    coluna->setEditable((!CheckBox1->checked() && parametro) || variacao);
    // For a table that varies by quantity the same field holds the expected quantity, so title and
    // format change to a number without decimals.
    if (variacao) {
        coluna->setCaption("Qtde Prevista");
        peso.setDisplayFormat(",0");
    } else if (!CheckBox1->checked() && parametro) {
        coluna->setCaption("Peso Mínimo");
        peso.setDisplayFormat(",0.000");
    }
    // These handlers react to values written by code as well as to typing, which is why both check
    // validando_ before doing anything.
    q.fieldByName("CODIGO_PRODUTO").onChange = [this](db::Field& f) { DTVProdutoCODIGO_PRODUTOPropertiesValidate(f); };
    peso.onChange = [this](db::Field& f) { DTVProdutoPESO_MINIMOPropertiesValidate(f); };
}

// A row added by hand is not a standard product, so PADRAO 0 lets it be deleted. The two flags
// start at 0 to give their check boxes a defined value.
void TF_LiberacaoPrecoProduto::Q_ProdutosAfterInsert() {
    db::Query& q = *Q_Produtos;
    q.fieldByName("PADRAO").setAsInteger(0);
    q.fieldByName("ALTERA_COMISSAO").setAsInteger(0);
    q.fieldByName("VENDA_LIBERADA").setAsInteger(0);
}

void TF_LiberacaoPrecoProduto::Q_ProdutosAfterScroll() { ajustaBotoes(); }

void TF_LiberacaoPrecoProduto::Q_ProdutosAfterDelete() {}

// Checks the row and stores it, in this order: product code, commission, condition, discount
// against the user's bands, then the write. Throwing at any step stops the post, so the dataset
// does not accept a row that the database has not taken.
void TF_LiberacaoPrecoProduto::Q_ProdutosBeforePost() {
    db::Query& q = *Q_Produtos;
    // Cancelling takes the row out of edit mode, and the abort then stops the post that is still
    // under way.
    if (q.fieldByName("CODIGO_PRODUTO").isNull() || db::trimmed(q.fieldByName("CODIGO_PRODUTO").asString()).empty()) {
        q.cancel();
        throw db::Abort();
    }
    // No released price means no release, so a commission left in the row is cleared along with
    // its flag.
    if (valor(q.fieldByName("PRECO_LIBERADO")) == 0) {
        q.fieldByName("COMISSAO").setAsFloat(0);
        q.fieldByName("ALTERA_COMISSAO").setAsInteger(0);
    }
    // Checked again because client or table may have changed since the condition was typed. Key 0,
    // no condition, skips the check.
    if (v_sequencial_condicao_pagamento != 0 &&
        !commercial::condicaoValida(v_sequencial_condicao_pagamento, v_codigo_cliente, v_sequencial_tabela_preco))
        falha(kCondicaoInvalida, false, nullptr);

    bool fora = false;
    const double liberado = valor(q.fieldByName("PRECO_LIBERADO"));
    // A row without a released price writes nothing: there is no discount to judge.
    const auto desconto =
        liberado == 0 ? std::nullopt : commercial::calculaDesconto(valor(q.fieldByName("PRECO_ANTERIOR")), liberado);
    // Without a discount to judge, the bands are not consulted and the release is stored as inside
    // the user's limits.
    if (desconto) {
        const auto faixas = commercial::mesclaFaixas(commercial::leFaixasUsuario());
        bool permite = false;
        // A first pass without the special permission. Only when there are no bands, or they
        // answer with a message, is the permission looked up; a price within the bands costs no
        // extra query.
        if (faixas.empty() || !commercial::aplicaFaixasPlanilha(faixas, false, *desconto, liberado).mensagem.empty()) {
            Q_PermissaoUsuario->close();
            Q_PermissaoUsuario->open();
            permite = !Q_PermissaoUsuario->eof() &&
                      valor(Q_PermissaoUsuario->fieldByName("PERMITE_PREC_FORA_FX_LIBERACAO")) != 0;
            Q_PermissaoUsuario->close();
        }
        // The second pass decides with the real permission. A refusal shows its message and stops
        // the post; a price outside the bands that is let through is stored with
        // LIBERADO_PRECO_FORA_ALCADA at 1.
        const auto decisao = commercial::aplicaFaixasPlanilha(faixas, permite, *desconto, liberado);
        if (decisao.resultado == commercial::ResultadoFaixa::recusado) falha(decisao.mensagem, false, nullptr);
        fora = decisao.resultado == commercial::ResultadoFaixa::fora;
    }

    // Drawn before it is known whether the block will insert. An update, or a row with price 0,
    // leaves the number unused, so gaps in the ids are normal.
    const double id = RetornaProximoValorSequencia("ORVEX_VEN.SQ_LIBERACAO_PRECO");
    db::Query& a = *Q_Atualiza;
    a.paramByName("ID_LIBERACAO_PRECO").setAsFloat(id);
    a.paramByName("CLIENTE").setAsFloat(v_codigo_cliente);
    // Written for the connection's company, whatever company the combo lists.
    a.paramByName("EMPRESA").setAsFloat(v_codigo_empresa);
    a.paramByName("REPRESENTANTE").setAsFloat(v_codigo_representante);
    a.paramByName("TABELA_PRECO").setAsFloat(v_sequencial_tabela_preco);
    a.paramByName("CONDICAO_PAGAMENTO").setAsFloat(v_sequencial_condicao_pagamento);
    a.paramByName("SEQUENCIAL_PRODUTO").setAsFloat(valor(q.fieldByName("SEQUENCIAL_PRODUTO")));
    a.paramByName("PRECO_ANTERIOR").setAsFloat(valor(q.fieldByName("PRECO_ANTERIOR")));
    a.paramByName("PRECO_LIBERADO").setAsFloat(liberado);
    a.paramByName("PESO_MINIMO_LIBERACAO").setAsFloat(valor(q.fieldByName("PESO_MINIMO_LIBERACAO")));
    a.paramByName("COMISSAO").setAsFloat(valor(q.fieldByName("COMISSAO")));
    a.paramByName("ALTERA_COMISSAO").setAsFloat(valor(q.fieldByName("ALTERA_COMISSAO")));
    a.paramByName("VENDA_LIBERADA").setAsFloat(valor(q.fieldByName("VENDA_LIBERADA")));
    // The validity comes from the header and not from the row, so all rows posted under one header
    // get the same dates.
    a.paramByName("DATA_VENCIMENTO").setAsDateTime(AdrockDateTimeEdit1->date());
    a.paramByName("DATA_VENCIMENTO_FINAL").setAsDateTime(AdrockDateTimeEdit2->date());
    a.paramByName("REDE").setAsInteger(CheckBox1->checked() ? 1 : 0);
    a.paramByName("LIBERADO_PRECO_FORA_ALCADA").setAsInteger(fora ? 1 : 0);
    // All of the block or nothing: a failure leaves the row for correction.
    db::Transaction transacao(db::Database::byName("Data_Base"));
    a.execSQL();
    transacao.commit();
}

// The pending row goes first: if it is refused, the exception keeps a second row from being
// opened. The focus then lands on the product code.
void TF_LiberacaoPrecoProduto::B_AdicionaClick(forms::Component*) {
    postaPendente();
    Q_Produtos->append();
    if (DTVProduto->canFocus()) DTVProduto->setFocus();
    DTVProduto->setFocusedColumn(0);
}

void TF_LiberacaoPrecoProduto::B_ExcluiClick(forms::Component*) {
    if (forms::messageDlg("Deseja excluir registro?", forms::MsgKind::confirmation,
                          {forms::MsgButton::yes, forms::MsgButton::no}) != forms::mrYes)
        return;
    if (Q_Produtos->state() == db::DatasetState::Insert) Q_Produtos->cancel();
    else if (Q_Produtos->state() == db::DatasetState::Edit) Q_Produtos->post();
    db::Query d;
    d.setDatabaseName("Data_Base");
    // kConfere names the table as L, so the DELETE must use that alias. A grid row can stand for
    // several releases, so they are found by product and header instead of by id, and all that
    // match are removed.
    d.sql().setText(std::string("DELETE FROM ORVEX_VEN.LIBERACAO_PRECO L WHERE L.SEQUENCIAL_PRODUTO = :PRODUTO AND ") +
                    kConfere);
    d.paramByName("PRODUTO").setAsFloat(valor(Q_Produtos->fieldByName("SEQUENCIAL_PRODUTO")));
    d.paramByName("EMPRESA").setAsFloat(v_codigo_empresa);
    d.paramByName("REPRESENTANTE").setAsFloat(v_codigo_representante);
    d.paramByName("CLIENTE").setAsFloat(v_codigo_cliente);
    d.paramByName("TABELA_PRECO").setAsFloat(v_sequencial_tabela_preco);
    d.paramByName("CONDICAO_PAGAMENTO").setAsFloat(v_sequencial_condicao_pagamento);
    d.paramByName("DATA_VENCIMENTO").setAsDateTime(AdrockDateTimeEdit1->date());
    d.paramByName("DATA_VENCIMENTO_FINAL").setAsDateTime(AdrockDateTimeEdit2->date());
    d.execSQL();
    // Reloading rebuilds the grouped rows from what is still stored instead of removing a row from
    // the cache.
    b_executeClick(nullptr);
}

// The dialog maintains the standard products, which decide what the list shows, so the list is
// reloaded afterwards. The dialog is destroyed before that reload.
void TF_LiberacaoPrecoProduto::b_produtosClick(forms::Component*) {
    std::unique_ptr<TF_LiberacaoPrecoProdutoPadrao> padrao(forms::Form::create<TF_LiberacaoPrecoProdutoPadrao>(this));
    padrao->showModal();
    padrao.reset();
    b_executeClick(nullptr);
}

// Standard products are left out of the search because they are already in the list, with or
// without a release.
void TF_LiberacaoPrecoProduto::DTVProdutoCODIGO_PRODUTOPropertiesButtonClick(forms::Component*) {
    const db::Value v = F_PesquisaGlobal5->Open(
        "SELECT P.CODIGO_PRODUTO \"Código\", P.DESCRICAO \"Descrição\" FROM ORVEX_VEN.PRODUTO P "
        "WHERE NOT EXISTS (SELECT 1 FROM ORVEX_VEN.LIBERACAO_PRECO_PRODUTO PP "
        "WHERE PP.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO)",
        1, 2, 1, pgWordSearch);
    if (db::isNull(v)) return;
    if (!Q_Produtos->editing()) Q_Produtos->edit();
    // Writing the code fires the field's change handler. The guard silences it, so the product is
    // looked up once, by the explicit call below.
    const core::ValueRollback<bool> guarda(validando_, true);
    Q_Produtos->fieldByName("CODIGO_PRODUTO").setAsString(db::toText(v));
    BuscaProdutoPlanilha();
}

// Does nothing while another handler is filling the row or when the dataset is not being edited.
// The guard then covers the writes of BuscaProdutoPlanilha, which may clear this same field and
// would otherwise start the lookup again.
void TF_LiberacaoPrecoProduto::DTVProdutoCODIGO_PRODUTOPropertiesValidate(db::Field&) {
    if (validando_ || !Q_Produtos->editing()) return;
    const core::ValueRollback<bool> guarda(validando_, true);
    BuscaProdutoPlanilha();
}

// Fills the row from the typed code: description, product key and current table price for the
// header. The caller must have set validando_ and put the dataset in edit mode.
void TF_LiberacaoPrecoProduto::BuscaProdutoPlanilha() {
    db::Query& q = *Q_Produtos;
    auto p = consulta(
        "SELECT P.SEQUENCIAL_PRODUTO, P.DESCRICAO, ORVEX_VEN.PKG_TABELA_PRECO.PRECO_MINIMO(:TABELA, "
        "P.SEQUENCIAL_PRODUTO, :EMPRESA, :CLIENTE, :CONDICAO, :DATA, P.SEQUENCIAL_LINHA, "
        "(SELECT C.SEQUENCIAL_REGIAO_VENDA FROM ORVEX_FIN.CLIENTE C WHERE C.CODIGO_CLIENTE = :CLIENTE)) "
        "PRECO FROM ORVEX_VEN.PRODUTO P WHERE P.CODIGO_PRODUTO = :CODIGO",
        {{"TABELA", v_sequencial_tabela_preco},
         {"EMPRESA", v_codigo_empresa},
         {"CLIENTE", v_codigo_cliente},
         {"CONDICAO", v_sequencial_condicao_pagamento},
         {"DATA", AdrockDateTimeEdit1->date()},
         {"CODIGO", db::trimmed(q.fieldByName("CODIGO_PRODUTO").asString())}});
    if (p->eof()) {
        forms::messageDlg("Produto não encontrado!", forms::MsgKind::error, {forms::MsgButton::ok});
        // Posting a row without a code drops it: a new row goes, an edited row gets its values back.
        q.fieldByName("CODIGO_PRODUTO").clear();
        q.post();
        return;
    }
    q.fieldByName("DESCRICAO").setValue(p->fieldByName("DESCRICAO").value());
    q.fieldByName("SEQUENCIAL_PRODUTO").setValue(p->fieldByName("SEQUENCIAL_PRODUTO").value());
    // Copied as a value, so a null price stays null in the row instead of turning into 0.
    q.fieldByName("PRECO_ANTERIOR").setValue(p->fieldByName("PRECO").value());
    // Price and commission belonged to the previous product. Until a new price is typed the row
    // stays at 0, and posting it stores nothing.
    q.fieldByName("PRECO_LIBERADO").setAsFloat(0);
    q.fieldByName("COMISSAO").setAsFloat(0);
    q.fieldByName("ALTERA_COMISSAO").setAsInteger(0);
}

// Applies to tables that vary by quantity: the price before is looked up again for the quantity
// typed, with null taken as 0. It matters beyond display, because Q_ProdutosBeforePost measures
// the discount from PRECO_ANTERIOR. If no price is found, the earlier one stays.
void TF_LiberacaoPrecoProduto::DTVProdutoPESO_MINIMOPropertiesValidate(db::Field& field) {
    if (validando_ || v_variacao_unidade_vendida != 1 || !Q_Produtos->editing()) return;
    const core::ValueRollback<bool> guarda(validando_, true);
    const double quantidade = field.isNull() ? 0.0 : field.asFloat();
    const auto preco = commercial::precoTabelaLiberacao(v_sequencial_tabela_preco,
                                                        valor(Q_Produtos->fieldByName("SEQUENCIAL_PRODUTO")),
                                                        v_sequencial_condicao_pagamento, quantidade);
    if (!preco) return;
    Q_Produtos->fieldByName("PRECO_ANTERIOR").setAsFloat(preco->preco);
}

// The focused index counts visible columns, so it is looked up in that list and compared by field
// name. An index outside the list, such as -1, gives false.
bool TF_LiberacaoPrecoProduto::colunaFocada(const char* campo) const {
    const auto visiveis = DTVProduto->visibleColumns();
    const int i = DTVProduto->focusedColumn();
    return i >= 0 && i < int(visiveis.size()) && visiveis[std::size_t(i)]->fieldName() == campo;
}

// F3 opens the product search while the code cell is focused; on other cells it does nothing here.
void TF_LiberacaoPrecoProduto::DTVProdutoKeyDown(forms::Component*, forms::Key& key, forms::ShiftState) {
    if (key == forms::keys::f3 && colunaFocada("CODIGO_PRODUTO"))
        DTVProdutoCODIGO_PRODUTOPropertiesButtonClick(DTVProduto);
}

// Lets new products be typed one after another: Tab or Enter on the commission stores the new row
// and opens the next at the product code. It is limited to the Insert state, so correcting an
// existing row does not append another. If the post is refused, the exception skips the append and
// the row stays.
void TF_LiberacaoPrecoProduto::FormKeyUp(forms::Component*, forms::Key& key, forms::ShiftState) {
    if ((key == forms::keys::tab || key == forms::keys::enter) && colunaFocada("COMISSAO") &&
        Q_Produtos->state() == db::DatasetState::Insert) {
        Q_Produtos->post();
        Q_Produtos->append();
        DTVProduto->setFocusedColumn(0);
    }
}

// Delete depends on the row under the cursor, so the buttons are checked again as the grid's focus
// moves.
void TF_LiberacaoPrecoProduto::DTVProdutoFocusedRecordChanged(forms::Component*) { ajustaBotoes(); }

// Explains the forced-sale column while it is focused and empties the footer for other columns.
void TF_LiberacaoPrecoProduto::DTVProdutoFocusedItemChanged() {
    Label_Rodape->setCaption(colunaFocada("VENDA_LIBERADA")
                                 ? "* Forçar Venda Liberada: A Venda para o produto ficará liberada "
                                   "independentemente de estar bloqueada na tabela de preço "
                                 : "");
}
