#pragma once
// What the box and pallet reservation dialogs share: the candidates of the
// item's product in a cached selection that is never written back, with
// the check column SELECIONADO, a search bound to the typed text, marking
// the rows shown, and "&Reservar" in place of the save.
#include "framework/C_DetailGrid5.h"
#include "platform/db/Value.h"

#include <string>
#include <utility>
#include <vector>

#include <memory>

namespace db {
class DataSource;
class Query;
}  // namespace db
namespace forms {
class Button;
class Edit;
class Panel;
}  // namespace forms
namespace grid {
class TableView;
}
namespace orders {
class AbaReservas;
// FROM and WHERE of the boxes of :SEQUENCIAL_PRODUTO that may be reserved
// (LE the box, PR its product, PA its pallet, EC the address, C the chamber):
// labelled at least the product's incubation time ago, of a main product,
// neither shipped nor cancelled, on a closed or in-stock pallet without an
// open separation occurrence, in a chamber available for sale that is not
// its company's separation chamber, and neither the box nor its pallet
// reserved; then the marker /*PESQUISA*/.
std::string sqlCaixasCandidatas();
// The production date of box LE: printed, else labelled, else produced.
inline constexpr const char* kDataProducaoCaixa = "NVL(LE.DATA_IMPRESSA, NVL(LE.DATA_ETIQUETA, LE.DATA_PRODUCAO))";
}  // namespace orders

class ReservaSelecaoBase : public TF_DetailGrid5 {
public:
    ~ReservaSelecaoBase() override;

    // Opens the candidates of the item's product and shows the dialog modally.
    void Abre();
    // The statement as created, narrowed by the search text when there is one.
    void btnPesquisarClick(forms::Component* sender);
    // Marks (1) or unmarks (0) every row the grid shows.
    void MarcaTodos(int valor);
    // "&Reservar": the chosen rows become reservations of the item.
    virtual void ReservarClick(forms::Component* sender) = 0;

    forms::Panel* pnlPesquisa;
    forms::Edit* edtPesquisa;
    forms::Button* btnPesquisar;
    forms::Button* btnSelecionarTodos;
    forms::Button* btnDesmarcarTodos;
    grid::TableView* cxGridSelecao;
    std::unique_ptr<db::Query> Q_Selecao;
    std::unique_ptr<db::DataSource> DS_Selecao;

protected:
    struct Coluna {
        const char* campo;
        const char* titulo;
        int largura;
        const char* formato;
    };
    // `sql` holds the marker /*PESQUISA*/ where the search condition goes
    // (`condicao`, with the parameter :PESQUISA); `chave` names the key column.
    ReservaSelecaoBase(forms::Component* owner, orders::AbaReservas& aba, std::string name, const std::string& caption,
                       const std::string& sql, const std::string& condicao, const std::string& chave,
                       const std::string& tituloPesquisa, std::initializer_list<Coluna> colunas);
    // The selected rows' keys (and `extra` values), in the selection's order.
    std::vector<std::pair<db::Value, db::Value>> selecionados(const std::string& extra) const;

    orders::AbaReservas& aba_;

private:
    std::string sqlOriginal_;
    std::string condicao_;
    std::string chave_;
};
