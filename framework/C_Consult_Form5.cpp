/*
 * Builds the shared button row of consultation windows and re-sorts a list when a column title is
 * clicked. The constructor puts the buttons on the inherited tool bar and wires only the search
 * button; the others do nothing until a handler is assigned. The title sort treats the SQL as
 * lines of text and finds its place by marker comments, so it keeps no state of its own.
 */
#include "framework/C_Consult_Form5.h"

#include "framework/ListWindowParts.h"
#include "framework/Pictures.h"
#include "framework/SqlClauses.h"
#include "platform/db/Query.h"
#include "platform/forms/Button.h"
#include "platform/forms/Containers.h"
#include "platform/forms/HourGlass.h"
#include "platform/forms/PrintDialog.h"
#include "platform/grid/GridColumn.h"
#include "platform/grid/TableView.h"

TF_Consult_Form5::TF_Consult_Form5(forms::Component* owner, std::string name)
    : TF_Single_Form5(owner, std::move(name)) {
    const auto button = [this](const char* buttonName, const char* caption, const char* hint) {
        auto* b = new forms::SpeedButton(this, ToolBar1, buttonName, caption);
        b->setHint(hint);
        b->setGlyphLayout(forms::GlyphLayout::top);
        b->setBounds(0, 0, 70, ToolBar1->height());
        b->setAlign(forms::Align::left);
        return b;
    };
    B_Localiza = button("B_Localiza", "&Localizar", "Localiza um registro");
    b_detalhe = button("b_detalhe", "&Detalhes", "Exibir detalhes do item selecionado");
    b_imprime = button("b_imprime", "&Imprime", "Imprimir os dados da consulta");
    B_Localiza->setGlyph(previewGlyph(20));
    b_detalhe->setGlyph(detailsGlyph(20));
    b_imprime->setGlyph(printerGlyph(20));
    b_grafico = button("b_grafico", "&Gráfico", "Exibir o gráfico da consulta");
    // Hidden until a window that has a chart shows it.
    b_grafico->setVisible(false);
    PrintDialog1 = new forms::PrintDialog(this, "PrintDialog1");
    B_Localiza->onClick = [this](forms::Component* sender) { B_LocalizaClick(sender); };
}

void TF_Consult_Form5::B_LocalizaClick(forms::Component*) { setActiveControl(nullptr); }

void TF_Consult_Form5::CliqueTitulo(grid::GridColumn& Column) {
    forms::HourGlass hourGlass;
    db::Query& query = queryOf(Column.view());
    std::vector<std::string> lines = query.sql().lines();
    const int order = lastLineHolding(lines, kClausulaOrderBy);
    if (order >= 0) lines.resize(static_cast<std::size_t>(order));
    if (!holds(lines, kClausulaWhere)) lines.push_back(kClausulaWhere);
    lines.push_back(kClausulaOrderBy);
    lines.push_back("ORDER BY " + quotedSqlName(Column.fieldName()));
    reopenWith(query, lines);
}
