#pragma once
// The standard products of the release worksheet: a global list of products
// the worksheet always offers.
#include "framework/C_Single_Form5.h"

#include <memory>

namespace db {
class DataSource;
class Query;
}  // namespace db
namespace forms {
class SpeedButton;
}
namespace grid {
class DataGrid;
}

class TF_LiberacaoPrecoProdutoPadrao : public TF_Single_Form5 {
public:
    explicit TF_LiberacaoPrecoProdutoPadrao(forms::Component* owner,
                                            std::string name = "F_LiberacaoPrecoProdutoPadrao");
    ~TF_LiberacaoPrecoProdutoPadrao() override;
    std::string className() const override { return "TF_LiberacaoPrecoProdutoPadrao"; }

    void FormShow(forms::Component* sender);
    // Offers the products not yet standard; the chosen one becomes standard.
    void B_AdicionaClick(forms::Component* sender);
    // After the question, the current product stops being standard.
    void B_ExcluiClick(forms::Component* sender);

    forms::SpeedButton* B_Adiciona;
    forms::SpeedButton* B_Exclui;
    grid::DataGrid* DBGrid1;
    std::unique_ptr<db::Query> Q_ProdutosPadrao;
    std::unique_ptr<db::DataSource> DS_ProdutosPadrao;
};
