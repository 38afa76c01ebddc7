/*
 * Keeps the list of standard products in LIBERACAO_PRECO_PRODUTO, one product added or removed at
 * a time. The constructor builds the buttons, the query and a read-only grid, and showing the form
 * loads the list. Both buttons write straight to the table through a local query and then reopen
 * Q_ProdutosPadrao, since the grid shows only what that query last read.
 */
#include "commercial/U_LiberacaoPrecoProdutoPadrao.h"

#include "dbutil/U_Global_Library.h"
#include "framework/U_PesquisaGlobal5.h"
#include "platform/db/Convert.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/DialogService.h"
#include "platform/grid/DataGrid.h"
#include "platform/grid/GridColumn.h"

TF_LiberacaoPrecoProdutoPadrao::TF_LiberacaoPrecoProdutoPadrao(forms::Component* owner, std::string name)
    : TF_Single_Form5(owner, std::move(name)) {
    setCaption("Produtos Padrão");
    setBounds(0, 0, 520, 420);
    auto* barra = new forms::Panel(this, this, "Panel1");
    barra->setAlign(forms::Align::top);
    barra->setBounds(0, 0, 520, 34);
    B_Adiciona = new forms::SpeedButton(this, barra, "B_Adiciona", "&Incluir");
    B_Adiciona->setBounds(8, 5, 80, 24);
    B_Exclui = new forms::SpeedButton(this, barra, "B_Exclui", "&Excluir");
    B_Exclui->setBounds(92, 5, 80, 24);
    Q_ProdutosPadrao = std::make_unique<db::Query>("Q_ProdutosPadrao");
    Q_ProdutosPadrao->setDatabaseName("Data_Base");
    // The join leaves out rows whose product is missing from PRODUTO. SEQUENCIAL_PRODUTO has no
    // grid column but must stay in the list, because the delete reads it from the current row.
    Q_ProdutosPadrao->sql().setText(
        "SELECT PP.ID_LIBERACAO_PRECO_PRODUTO, P.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, P.DESCRICAO\n"
        "  FROM ORVEX_VEN.LIBERACAO_PRECO_PRODUTO PP, ORVEX_VEN.PRODUTO P\n"
        " WHERE P.SEQUENCIAL_PRODUTO = PP.SEQUENCIAL_PRODUTO\n"
        " ORDER BY ORVEX.SO_NUMERO(P.CODIGO_PRODUTO), P.CODIGO_PRODUTO");
    // The source takes a bare pointer to the query, so the query has to be created first and
    // outlive it.
    DS_ProdutosPadrao = std::make_unique<db::DataSource>(Q_ProdutosPadrao.get());
    DBGrid1 = new grid::DataGrid(this, this, "DBGrid1");
    DBGrid1->setAlign(forms::Align::client);
    DBGrid1->setDataSource(DS_ProdutosPadrao.get());
    DBGrid1->setReadOnly(true);
    DBGrid1->createColumn("DBGrid1Produto", "CODIGO_PRODUTO").setCaption("Produto");
    grid::GridColumn& descricao = DBGrid1->createColumn("DBGrid1Descricao", "DESCRICAO");
    descricao.setCaption("Descrição");
    descricao.setWidth(360);
    onShow = [this](forms::Component* s) { FormShow(s); };
    B_Adiciona->onClick = [this](forms::Component* s) { B_AdicionaClick(s); };
    B_Exclui->onClick = [this](forms::Component* s) { B_ExcluiClick(s); };
}

// This body runs before the unique_ptr members are destroyed, so the controls go while the query
// and source they are bound to still exist.
TF_LiberacaoPrecoProdutoPadrao::~TF_LiberacaoPrecoProdutoPadrao() {
    quiet();
    destroyComponents();
}

void TF_LiberacaoPrecoProdutoPadrao::FormShow(forms::Component* sender) {
    TF_Single_Form5::FormShow(sender);
    // Closing first makes the open run the select again, so a form shown a second time gets fresh
    // rows.
    Q_ProdutosPadrao->close();
    Q_ProdutosPadrao->open();
}

void TF_LiberacaoPrecoProdutoPadrao::B_AdicionaClick(forms::Component*) {
    const db::Value codigo = F_PesquisaGlobal5->Open(
        "SELECT P.CODIGO_PRODUTO \"Código\", P.DESCRICAO \"Descrição\" FROM ORVEX_VEN.PRODUTO P "
        "WHERE NOT EXISTS (SELECT 1 FROM ORVEX_VEN.LIBERACAO_PRECO_PRODUTO PP "
        "WHERE PP.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO)",
        1, 2, 1, pgWordSearch);
    // A null answer means no product was chosen; nothing is written and the list stays as it is.
    if (db::isNull(codigo)) return;
    db::Query q;
    q.setDatabaseName("Data_Base");
    // The search gives back the product code, while the table stores SEQUENCIAL_PRODUTO, so the
    // insert looks it up. ROWNUM = 1 keeps it to one row, as the single :ID could not serve two; a
    // code that matches nothing inserts nothing and raises no error.
    q.sql().setText(
        "INSERT INTO ORVEX_VEN.LIBERACAO_PRECO_PRODUTO (ID_LIBERACAO_PRECO_PRODUTO, SEQUENCIAL_PRODUTO)\n"
        "SELECT :ID, SEQUENCIAL_PRODUTO FROM ORVEX_VEN.PRODUTO WHERE CODIGO_PRODUTO = :CODIGO_PRODUTO AND ROWNUM = 1");
    q.paramByName("ID").setAsFloat(RetornaProximoValorSequencia("orvex_ven.sq_liberacao_preco_produto"));
    q.paramByName("CODIGO_PRODUTO").setAsString(db::toText(codigo));
    q.execSQL();
    Q_ProdutosPadrao->close();
    Q_ProdutosPadrao->open();
}

void TF_LiberacaoPrecoProdutoPadrao::B_ExcluiClick(forms::Component*) {
    // Without a current row there is no SEQUENCIAL_PRODUTO to delete by.
    if (!Q_ProdutosPadrao->active() || Q_ProdutosPadrao->isEmpty()) return;
    if (forms::messageDlg("Deseja excluir registro?", forms::MsgKind::confirmation,
                          {forms::MsgButton::yes, forms::MsgButton::no}) != forms::mrYes)
        return;
    db::Query q;
    q.setDatabaseName("Data_Base");
    // Deletes by product and not by row ID, so any repeated rows of the same product go together.
    q.sql().setText("DELETE FROM ORVEX_VEN.LIBERACAO_PRECO_PRODUTO WHERE SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO");
    // The value must be taken before the list is closed below, while the current row can still be
    // read.
    q.paramByName("SEQUENCIAL_PRODUTO").setValue(Q_ProdutosPadrao->fieldByName("SEQUENCIAL_PRODUTO").value());
    q.execSQL();
    Q_ProdutosPadrao->close();
    Q_ProdutosPadrao->open();
}
