// The three report layouts of the order-printing window ("Venda", the second
// commercial layout and "Distribuição"): per order a header band, its items
// and its totals; the company logo in the page header; the print date and
// time and the page number in the footer.
#include "orders/U_DigitacaoPedidoParametroRelatorio.h"

#include "dbutil/U_Global_Library.h"
#include "platform/db/Convert.h"
#include "platform/db/Field.h"
#include "platform/forms/RadioGroup.h"
#include "platform/grid/DisplayFormat.h"
#include "platform/report/Report.h"

#include <cmath>
#include <vector>

namespace {

// One caption and value pair of the order header. The field must be a column of Q_Pedidos; its
// name also forms the component names ("lb" and "db" plus the field), so a field should appear
// once per table.
struct CampoCabecalho {
    const char* rotulo;
    const char* campo;
    int coluna;  // 0 or 1
};

// One item column, used twice by monta: for the title in the order header and for the value in the
// item band. Both passes add up the widths in the same way, which keeps titles and values aligned.
struct ColunaItem {
    const char* rotulo;
    const char* campo;
    int largura;
    // An empty format on VALOR_UNITARIO is special: monta then picks the number of decimals per
    // order.
    const char* formato;  // "" for text
    report::Alignment alinhamento = report::Alignment::left;
};

// One sum under the items. Its field must also be in the column table, because position and width
// are looked up there.
struct Total {
    const char* campo;  // the item column it sits under
    const char* formato;
};

// Null is tested first so that a missing number or date prints blank instead of as zero. Dates
// come before the format test and ignore it. The floor cuts the time of day: 45000.75 days becomes
// 45000, the same date at midnight.
std::string textoCampo(const db::Field& f, const std::string& formato) {
    if (f.isNull()) return {};
    if (f.dataType() == db::DataType::Date || f.dataType() == db::DataType::DateTime)
        return grid::formatDateTime(db::DateTime{std::floor(f.asDateTime().days)}, "dd/mm/yyyy");
    if (!formato.empty()) return grid::formatNumber(f.asFloat(), formato);
    return f.asString();
}

report::Font fonte(int pixels, bool negrito = false) { return report::Font::pixels(pixels, negrito); }

}  // namespace

namespace {

// One layout built from its tables; `detalhe` gets the order's header and
// reopens the items, `totais` the sums of the order.
struct Montagem {
    // Window and report are held by reference and must exist while monta runs; the handlers it
    // installs go on using the window at each print.
    TF_DigitacaoPedidoParametroRelatorio& janela;
    report::Report& relatorio;
    std::vector<CampoCabecalho> cabecalho;
    std::vector<ColunaItem> colunas;
    std::vector<Total> totais;
    bool aviso;  // the divergence warning under the order's items

    // Adds the bands in a fixed order: page header, order header, items, totals, page footer.
    // ConstroiRelatorios reaches the item band by its index 2, so a band added before it would
    // break that lookup.
    void monta() {
        relatorio.setTitle("Pedidos de Venda");
        relatorio.setDataset(&janela.Q_Pedidos);
        auto& topo = relatorio.addBand(report::BandKind::pageHeader, "ppHeaderBand1");
        topo.setHeight(60);
        auto& logo = topo.add<report::Image>("ppImage1");
        logo.setBounds(0, 0, 120, 54);
        logo.setStretch(true);
        auto& titulo = topo.add<report::Label>("ppLabelTitulo", "Pedidos de Venda");
        titulo.setBounds(130, 14, 400, 26);
        titulo.setFont(fonte(20, true));
        auto& linha = topo.add<report::Line>("ppLineTopo");
        linha.setBounds(0, 57, topo.width(), 2);

        auto& detalhe = relatorio.addBand(report::BandKind::detail, "ppGroupHeaderBand1");
        int y = 4;
        // Each of the two columns counts its own rows, so the fields may be listed in any mix. The
        // third field of a column lands at 4 + 2 * 16 = 36.
        int idx[2] = {0, 0};
        for (const CampoCabecalho& c : cabecalho) {
            const int x = c.coluna == 0 ? 0 : 370;
            const int yy = y + idx[c.coluna]++ * 16;
            auto& r = detalhe.add<report::Label>(std::string("lb") + c.campo, std::string(c.rotulo) + ":");
            r.setBounds(x, yy, 100, 15);
            r.setFont(fonte(11, true));
            auto& v = detalhe.add<report::DataText>(std::string("db") + c.campo, c.campo);
            v.setBounds(x + 102, yy, 260, 15);
            v.setFont(fonte(11));
            v.textOf = [](const db::Field& f) { return textoCampo(f, ""); };
        }
        // The longer column decides where the remarks begin. "Venda" has ten fields on the left
        // and nine on the right, so y becomes 4 + 10 * 16 + 2 = 166.
        y += std::max(idx[0], idx[1]) * 16 + 2;
        auto& obs = detalhe.add<report::Memo>("ppMemoObservacoes");
        obs.setBounds(0, y, detalhe.width(), 15);
        // The remarks can run over several lines, so the memo grows beyond its starting height of
        // 15.
        obs.setGrowing(true);
        obs.setFont(fonte(10));
        y += 18;
        int x = 0;
        for (const ColunaItem& c : colunas) {
            auto& r = detalhe.add<report::Label>(std::string("tit") + c.campo, c.rotulo);
            r.setBounds(x, y, c.largura, 15);
            r.setFont(fonte(10, true));
            r.setAlignment(c.alinhamento);
            x += c.largura + 4;
        }
        auto& sob = detalhe.add<report::Line>("ppLineItens");
        sob.setBounds(0, y + 16, detalhe.width(), 1);
        // For "Venda" the remarks start at 166, the titles at 184 and the line at 200, which gives
        // a height of 203.
        detalhe.setHeight(y + 19);
        // The lambdas keep the window, never this builder, which lives only while the layout is made.
        TF_DigitacaoPedidoParametroRelatorio& j = janela;
        // Runs for each order header. PaginaPedidoPublico decides on the page break and loads the
        // order's items, which the bands below need; the remarks are then read from the current
        // row of Q_Pedidos. The memo is captured by reference and belongs to this same band.
        detalhe.onBeforePrint = [&j, &obs](report::Band& band, bool&) {
            j.PaginaPedidoPublico(band);
            obs.setText(observacoes(j));
        };

        auto& itens = relatorio.addBand(report::BandKind::subDetail, "ppDetailBand4");
        // All three reports share this query; it holds the items of one order at a time, loaded by
        // the header band.
        itens.setDataset(&janela.Q_ItemPedido);
        itens.setHeight(16);
        x = 0;
        for (const ColunaItem& c : colunas) {
            auto& v = itens.add<report::DataText>(std::string("it") + c.campo, c.campo);
            v.setBounds(x, 0, c.largura, 15);
            v.setFont(fonte(10));
            v.setAlignment(c.alinhamento);
            // Copied into a string so that the handler below keeps its own text after the column
            // table is gone.
            const std::string formato = c.formato;
            if (std::string(c.campo) == "VALOR_UNITARIO" && formato.empty()) {
                // Prices with more than two decimals in the order show four.
                v.textOf = [&j](const db::Field& f) {
                    // The decision holds for the whole order, so its prices line up: with one
                    // price of 12.345 QTDE_DECIMAL is 3 and 12.5 prints with four decimals too.
                    // Without such a price it prints with two.
                    const bool quatro = j.Q_ItemPedido.fieldByName("QTDE_DECIMAL").asFloat() >= 3;
                    return textoCampo(f, quatro ? "#,0.0000" : "#,0.00");
                };
            } else {
                v.textOf = [formato](const db::Field& f) { return textoCampo(f, formato); };
            }
            x += c.largura + 4;
        }

        auto& soma = relatorio.addBand(report::BandKind::subDetail, "ppGroupFooterBand1");
        // The extra height makes room for the warning line, which starts at 20 and is 15 high.
        soma.setHeight(aviso ? 38 : 22);
        auto& rotulo = soma.add<report::Label>("ppLabelTotal", "TOTAL");
        rotulo.setBounds(0, 3, 60, 15);
        rotulo.setFont(fonte(10, true));
        // Pairs each sum label with its field and format. The labels belong to the band; only
        // their pointers are kept here.
        std::vector<std::pair<report::Label*, Total>> valores;
        for (const Total& t : totais) {
            // Walks the columns to find the left edge of the summed one. For VALOR_TOTAL in
            // "Venda" the five columns before it take 60 + 250 + 80 + 30 + 80 plus five gaps of 4,
            // so the sum stands at 520 with width 80.
            int xx = 0;
            int largura = 60;
            for (const ColunaItem& c : colunas) {
                if (std::string(c.campo) == t.campo) {
                    largura = c.largura;
                    break;
                }
                xx += c.largura + 4;
            }
            auto& l = soma.add<report::Label>(std::string("tot") + t.campo);
            l.setBounds(xx, 3, largura, 15);
            l.setFont(fonte(10, true));
            l.setAlignment(report::Alignment::right);
            valores.emplace_back(&l, t);
        }
        // Stays null in a layout without the warning, and the handler below tests for that.
        report::Label* divergencia = nullptr;
        if (aviso) {
            divergencia = &soma.add<report::Label>(
                "ppLabelDivergencia",
                "* Divergência: Favor Verificar ! Produto com problemas cadastrais (Ex: Grupo de ICMS)");
            divergencia->setBounds(0, 20, soma.width(), 15);
            divergencia->setFont(fonte(10, true));
        }
        // The list and the label pointer are captured by value because both are locals of monta,
        // while the handler runs at each later print.
        soma.onBeforePrint = [&j, valores, divergencia](report::Band&, bool&) {
            // Decided per order: the warning stands under the order whose items have the problem.
            bool problema = false;
            std::vector<double> somas(valores.size(), 0.0);
            db::Query& q = j.Q_ItemPedido;
            // Goes through the order's items again to add them up, which moves the cursor of
            // Q_ItemPedido to its end. This must therefore happen after the items are printed; the
            // next order header reopens the query.
            for (q.first(); !q.eof(); q.next()) {
                for (std::size_t i = 0; i < valores.size(); ++i)
                    somas[i] += q.fieldByName(valores[i].second.campo).asFloat();
                // Once one item has the mark, the flag stays set for the rest of the order.
                problema = problema || db::trimmed(q.fieldByName("PROBLEMA_CADASTRAL").asString()) == "*";
            }
            for (std::size_t i = 0; i < valores.size(); ++i)
                valores[i].first->setCaption(grid::formatNumber(somas[i], valores[i].second.formato));
            // Set in both directions, since the same label serves the next order and would
            // otherwise keep the state of the previous one.
            if (divergencia) divergencia->setEnabled(problema);
        };

        auto& rodape = relatorio.addBand(report::BandKind::pageFooter, "ppFooterBand1");
        rodape.setHeight(20);
        auto& data = rodape.add<report::SystemData>("ppSystemVariable1", report::SystemData::Kind::dateTime);
        data.setBounds(0, 3, 200, 15);
        data.setFont(fonte(10));
        auto& pagina = rodape.add<report::SystemData>("ppSystemVariable2", report::SystemData::Kind::pageNumber);
        pagina.setText("Página ");
        pagina.setBounds(rodape.width() - 120, 3, 120, 15);
        pagina.setAlignment(report::Alignment::right);
        pagina.setFont(fonte(10));

        // Runs at the start of each print or preview. The logo is fetched only while the image is
        // empty, so a loaded one is reused, and a failed read is tried again at the next run.
        relatorio.onBeforePrint = [&j, &logo](report::Report&) {
            j.ReiniciaPaginacao();
            if (logo.empty()) {
                try {
                    if (auto imagem = RetornaLogotipoEmpresa()) logo.setPicture(*imagem);
                } catch (const std::exception&) {
                    // A logo that cannot be read leaves the header without it.
                }
            }
        };
    }

    // The order's remarks: order, dispatch and invoicing, each when not blank.
    static std::string observacoes(TF_DigitacaoPedidoParametroRelatorio& j) {
        std::string s;
        // Adds one titled part. The blank line goes before a part and only if text is already
        // there, so a blank remark leaves no gap: with order and invoicing remarks alone, the two
        // stand one blank line apart.
        auto parte = [&](const char* titulo, const char* campo) {
            const std::string t = db::trimmed(j.Q_Pedidos.fieldByName(campo).asString());
            if (t.empty()) return;
            if (!s.empty()) s += "\r\n\r\n";
            s += std::string(titulo) + t;
        };
        parte("PEDIDO: ", "OBSERVACAO_PEDIDO");
        parte("EXPEDIÇÃO: ", "OBSERVACAO_EXPEDICAO");
        parte("FATURAMENTO: ", "OBSERVACAO_NOTA");
        return s;
    }
};

}  // namespace

// Creates the three reports and fills each through a temporary Montagem, whose values must follow
// the order of its fields. The constructor calls this once, before it attaches onPrinted.
void TF_DigitacaoPedidoParametroRelatorio::ConstroiRelatorios() {
    Report1 = std::make_unique<report::Report>();
    Report2 = std::make_unique<report::Report>();
    RepModeloB = std::make_unique<report::Report>();
    // Shared by "Venda" and model "B", which copies it and adds one field; a change here shows in
    // both.
    const std::vector<CampoCabecalho> venda = {
        {"Empresa", "RAZAO_SOCIAL_EMPRESA", 0},
        {"CNPJ", "CGC_EMPRESA", 1},
        {"Pedido", "NUMERO_PEDIDO", 0},
        {"Situação", "SITUACAO_PED", 1},
        {"Emissão", "DATA_EMISSAO", 0},
        {"Entrega", "DATA_ENTREGA", 1},
        {"Cliente", "NOME_CLIENTE", 0},
        {"CNPJ/CPF", "CGC_CLIENTE", 1},
        {"Endereço", "CLIENTE_ENDERECO_NUMERO", 0},
        {"Cidade", "CLIENTE_CIDADE", 1},
        {"UF", "CLIENTE_UF", 0},
        {"CEP", "CLIENTE_CEP", 1},
        {"Agente", "NOME_FANTASIA_REPRESENTANTE", 0},
        {"Ordem Carreg.", "ORDEM_CARREGAMENTO", 1},
        {"Romaneio", "SEQUENCIAL_ROMANEIO", 0},
        {"Categoria", "DESCRICAO_CATEGORIA", 1},
        {"Tabela Preço", "DESCRICAO_TABELA_PRECO", 0},
        {"Cond. Pagto", "DESCRICAO_CONDICAO_PAGAMENTO", 1},
        {"Espécie Cobr.", "ESPECIE_COBRANCA", 0},
    };
    const auto direita = report::Alignment::right;
    // The column widths add up to 680, and with seven gaps of 4 the last column ends at 708. An
    // added or wider column must still fit the page.
    Montagem{*this,
             *Report1,
             venda,
             {{"Produto", "CODIGO_PRODUTO", 60, ""},
              {"Descrição", "NOME", 250, ""},
              {"Quantidade", "QUANTIDADE", 80, "#,0.000;(#,0.000)", direita},
              {"Un.", "TIPO_UNIDADE_MEDIDA_PRODUTO", 30, ""},
              {"Val.Unitário", "VALOR_UNITARIO", 80, "", direita},
              {"Valor Total", "VALOR_TOTAL", 80, "#,0.00;(#,0.00)", direita},
              {"Peso", "PESO_LIQUIDO", 80, "#,0.000;(#,0.000)", direita},
              {"Div", "PROBLEMA_CADASTRAL", 20, ""}},
             {{"QUANTIDADE", "#,0.000;(#,0.000)"},
              {"VALOR_TOTAL", "#,0.00;(#,0.00)"},
              {"PESO_LIQUIDO", "#,0.000;(#,0.000)"}},
             true}
        .monta();
    std::vector<CampoCabecalho> modeloB = venda;
    // The columns take 916 plus eleven gaps of 4, 960 in all, against 708 for "Venda". The
    // orientation is set before monta runs, because monta reads the band widths while placing its
    // lines and labels.
    RepModeloB->page().orientation = report::Orientation::landscape;  // its twelve item columns
    // Fills the right column up to ten rows like the left one, so the header keeps the height it
    // has in "Venda".
    modeloB.push_back({"Digitado por", "USUARIO_DIGITACAO", 1});
    Montagem{*this,
             *RepModeloB,
             modeloB,
             {{"Item", "SEQUENCIAL_ITEM_PEDIDO", 30, ""},
              {"Produto", "NOME", 326, ""},
              {"Quantidade", "QUANTIDADE", 60, "#,0.000", direita},
              {"Valor Un.", "VALOR_UNITARIO", 60, "#,0.00##", direita},
              {"Total Produto", "VALOR_TOTAL", 76, "#,0.00;(#,0.00)", direita},
              {"ICMS (%)", "ICMS", 52, "#,0.00", direita},
              {"IPI (%)", "IPI", 44, "#,0.00", direita},
              {"Valor IPI", "VALOR_IPI", 50, "#,0.00;(#,0.00)", direita},
              {"Total Item", "TOTAL_ITEM", 66, "#,0.00;(#,0.00)", direita},
              {"Div", "PROBLEMA_CADASTRAL", 22, ""},
              {"Peso Bruto", "PESO_BRUTO", 60, "#,0.000;(#,0.000)", direita},
              {"Peso Líquido", "PESO_LIQUIDO", 70, "#,0.000;(#,0.000)", direita}},
             {{"VALOR_TOTAL", "#,0.00;(#,0.00)"},
              {"TOTAL_ITEM", "#,0.00;(#,0.00)"},
              {"VALOR_IPI", "#,0.00;(#,0.00)"},
              {"PESO_BRUTO", "#,0.000;(#,0.000)"},
              {"PESO_LIQUIDO", "#,0.000;(#,0.000)"}},
             true}
        .monta();
    // The model's items are counted from 1 per order ("00").
    if (auto* item = RepModeloB->bands()[2]->findItem("itSEQUENCIAL_ITEM_PEDIDO"))
        static_cast<report::DataText*>(item)->textOf = [this](const db::Field&) {
            // The row number in Q_ItemPedido replaces the stored item number. It starts again for
            // each order because the query is reopened, so the third item prints as "03".
            return grid::formatNumber(Q_ItemPedido.recNo(), "00");
        };
    // The distribution sheet carries quantities only: no prices, one sum and no warning, so its
    // totals band has the lower height of 22.
    Montagem{*this,
             *Report2,
             {{"Pedido", "NUMERO_PEDIDO", 0},
              {"Cliente", "NOME_CLIENTE", 1},
              {"Cidade", "CLIENTE_CIDADE", 0},
              {"UF", "CLIENTE_UF", 1},
              {"CEP", "CLIENTE_CEP", 0},
              {"Emissão", "DATA_EMISSAO", 1},
              {"Entrega", "DATA_ENTREGA", 0},
              {"Faturamento", "DATA_FATURAMENTO", 1}},
             {{"Produto", "CODIGO_PRODUTO", 80, ""},
              {"Descrição", "NOME", 360, ""},
              {"Qtde. Solicitada", "QUANTIDADE", 110, "#,0.000;(#,0.000)", direita},
              {"Unid.", "TIPO_UNIDADE_MEDIDA_PRODUTO", 50, ""}},
             {{"QUANTIDADE", "#,0.000;(#,0.000)"}},
             false}
        .monta();
}

// Without this the count would carry over: a print of two orders leaves it at 3, and the first
// order of the next print would ask for a new page.
void TF_DigitacaoPedidoParametroRelatorio::ReiniciaPaginacao() { contadorPedidos_ = 1; }

void TF_DigitacaoPedidoParametroRelatorio::PaginaPedidoPublico(report::Band& cabecalho) {
    // "Um por Página": every order on its own page; "Dois por Página": the
    // third header of a page starts the next one.
    bool novaPagina = RadioGroup2->itemIndex() == 1;
    // Traced from 1: the first order raises the count to 2, the second to 3. The third finds 3,
    // asks for a new page, goes back to 1 and leaves at 2, so the fourth joins it and the fifth
    // breaks again. "Contínuo" matches neither test and lets the orders follow one another.
    if (RadioGroup2->itemIndex() == 2) {
        if (contadorPedidos_ >= 3) {
            novaPagina = true;
            contadorPedidos_ = 1;
        }
        ++contadorPedidos_;
    }
    // Also set when false, since the one header band serves all orders and would keep the break
    // asked for by an earlier order.
    cabecalho.setNewPage(novaPagina);
    // The items must be loaded here, before the item and totals bands of this order read them.
    AbreItensPedido();
}
