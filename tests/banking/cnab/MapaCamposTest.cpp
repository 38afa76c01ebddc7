/*
 * Checks the five field maps that RegistrarComponenteCobranca builds and publishes through global
 * pointers. The title and print maps pair a data set column with an API field and a JSON type; the
 * other three are keyed by field name and carry just the type. Rows are reached by index, by key
 * or by a search that tolerates repeated keys. The start-up call has to come before the pointers
 * are read.
 */
#include "banking/cnab/ComponenteCobranca.h"
#include "banking/cnab/UDeDadosParaJSON.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

class MapaCampos : public ::testing::Test {
protected:
    // Runs once before the first test of the suite; until the call the pointers are null.
    static void SetUpTestSuite() { banking::cnab::RegistrarComponenteCobranca(); }
};

TEST_F(MapaCampos, BuiltAtLoadWithTheirSizes) {
    ASSERT_NE(MapaCamposTitulo, nullptr);
    ASSERT_NE(MapaCamposImpressao, nullptr);
    ASSERT_NE(MapaCamposCedente, nullptr);
    ASSERT_NE(MapaCamposConta, nullptr);
    ASSERT_NE(MapaCamposConvenio, nullptr);
    EXPECT_EQ(MapaCamposTitulo->Count(), 58);
    EXPECT_EQ(MapaCamposImpressao->Count(), 1);
    EXPECT_EQ(MapaCamposCedente->Count(), 11);
    EXPECT_EQ(MapaCamposConta->Count(), 10);
    EXPECT_EQ(MapaCamposConvenio->Count(), 15);
}

TEST_F(MapaCampos, TituloMapKeyedByColumnWithOnlyTheAmountAsMoney) {
    const TDeDadosParaJSON* valor = MapaCamposTitulo->Find("VALOR");
    ASSERT_NE(valor, nullptr);
    EXPECT_EQ(valor->NomeColunaAPI(), "TituloValor");
    EXPECT_EQ(valor->TipoDoCampoJSON(), TJSONTipoCampo::tpMoney);

    int vazias = 0;
    for (int i = 0; i < MapaCamposTitulo->Count(); ++i) {
        const TDeDadosParaJSON& par = MapaCamposTitulo->Item(i);
        EXPECT_EQ(MapaCamposTitulo->Chave(i), par.NomeColunaDataSet()) << i;
        // Index 22 is the VALOR row, the one checked as money above.
        if (i != 22) {
            EXPECT_EQ(par.TipoDoCampoJSON(), TJSONTipoCampo::tpString) << i;
        }
        // Rows without a data set column have an empty key; 26 of the 58 do, so keys are not
        // unique.
        vazias += MapaCamposTitulo->Chave(i).isEmpty() ? 1 : 0;
    }
    EXPECT_EQ(vazias, 26);
    // Among the 26 rows sharing the empty key a search answers this one, so the order of the rows
    // matters to callers.
    EXPECT_EQ(MapaCamposTitulo->IndexOf(""), 25);
    EXPECT_EQ(MapaCamposTitulo->Find("")->NomeColunaAPI(), "TituloCodDesconto");
    EXPECT_EQ(MapaCamposTitulo->Item(0).NomeColunaAPI(), "TituloLocalPagamento");
    EXPECT_EQ(MapaCamposTitulo->Item(57).NomeColunaAPI(), "TituloTipoCobranca");
    // Some rows use the API field name as their column.
    for (int linha : {14, 17, 18, 25, 35, 36, 38})
        EXPECT_EQ(MapaCamposTitulo->Item(linha - 1).NomeColunaDataSet(),
                  MapaCamposTitulo->Item(linha - 1).NomeColunaAPI())
            << linha;
}

TEST_F(MapaCampos, PrintMapHasItsSingleEntry) {
    EXPECT_EQ(MapaCamposImpressao->Chave(0), "TIPO_IMPRESSAO_PLUGBOLETO");
    EXPECT_EQ(MapaCamposImpressao->Item(0).NomeColunaDataSet(), "TIPO_IMPRESSAO_PLUGBOLETO");
    EXPECT_EQ(MapaCamposImpressao->Item(0).NomeColunaAPI(), "TipoImpressao");
    EXPECT_EQ(MapaCamposImpressao->Item(0).TipoDoCampoJSON(), TJSONTipoCampo::tpInteger);
}

TEST_F(MapaCampos, FieldKeyedMapsCarryOnlyTheType) {
    struct Caso {
        const TMapaCampos* mapa;
        const char* primeira;
        const char* ultima;
        std::vector<int> booleanos;  // 1-based rows
        std::vector<int> inteiros;
    };
    // Kept local so that the map pointers are read after the start-up call; a static table filled
    // at load would hold nulls.
    const Caso casos[] = {
        {MapaCamposCedente, "CedenteRazaoSocial", "CedenteEmail", {}, {}},
        {MapaCamposConta, "ContaCodigoBanco", "ContaImpressaoAtualizada", {9, 10}, {}},
        {MapaCamposConvenio, "ConvenioNumero", "ConvenioNossoNumeroBanco", {6, 8, 15}, {9, 10}},
    };
    for (const Caso& caso : casos) {
        EXPECT_EQ(caso.mapa->Chave(0), caso.primeira);
        EXPECT_EQ(caso.mapa->Chave(caso.mapa->Count() - 1), caso.ultima);
        for (int i = 0; i < caso.mapa->Count(); ++i) {
            const TDeDadosParaJSON& par = caso.mapa->Item(i);
            // Both names are empty here, so the key is the only place that names the field.
            EXPECT_TRUE(par.NomeColunaDataSet().isEmpty());
            EXPECT_TRUE(par.NomeColunaAPI().isEmpty());
            auto esperado = TJSONTipoCampo::tpString;
            // The lists count rows from 1, the map from 0, hence i + 1.
            if (std::ranges::count(caso.booleanos, i + 1)) esperado = TJSONTipoCampo::tpBoolean;
            if (std::ranges::count(caso.inteiros, i + 1)) esperado = TJSONTipoCampo::tpInteger;
            EXPECT_EQ(par.TipoDoCampoJSON(), esperado) << caso.primeira << " row " << i + 1;
        }
    }
    // Index 8 is row 9, the first of the two integer rows; its key lacks the prefix of the map's
    // first and last keys.
    EXPECT_EQ(MapaCamposConvenio->IndexOf("Conta"), 8);
}

TEST_F(MapaCampos, FreeingTwiceFreesOnce) {
    auto* mapa = new TMapaCampos;
    // The map takes ownership of the entry, so freeing the map is enough.
    mapa->Add("A", std::make_unique<TDeDadosParaJSON>("A", "B", TJSONTipoCampo::tpDate));
    // Takes the pointer by reference and sets it to null, which turns the second call into one
    // that does nothing.
    LiberarMapaCampos(mapa);
    EXPECT_EQ(mapa, nullptr);
    LiberarMapaCampos(mapa);
    EXPECT_EQ(mapa, nullptr);
}

}  // namespace
