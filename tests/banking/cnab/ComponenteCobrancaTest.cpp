#include "banking/cnab/ComponenteCobranca.h"
#include "banking/cnab/UDeDadosParaJSON.h"
#include "banking/qzArquivosBanco.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <thread>
#include <vector>

using namespace banking;

namespace {

std::array<const TMapaCampos*, 5> Mapas() {
    return {MapaCamposTitulo, MapaCamposImpressao, MapaCamposCedente, MapaCamposConta, MapaCamposConvenio};
}

// Loading the program installs nothing: the layouts and maps wait for the start-up call.
// Checked in a fresh process, since other suites of this program start the component.
TEST(ComponenteCobranca, NothingIsInstalledBeforeTheStartUpCall) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            bool vazio = ArquivosBanco("341") == nullptr;
            for (const TMapaCampos* mapa : Mapas()) vazio = vazio && mapa == nullptr;
            cnab::RegistrarComponenteCobranca();
            std::exit(vazio && ArquivosBanco("341") != nullptr && MapaCamposTitulo != nullptr ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// Starting it again, also from several threads at once, keeps the maps it built and the
// layouts it installed.
TEST(ComponenteCobranca, StartingAgainChangesNothing) {
    cnab::RegistrarComponenteCobranca();
    const auto mapas = Mapas();
    for (const TMapaCampos* mapa : mapas) ASSERT_NE(mapa, nullptr);
    const int itensTitulo = MapaCamposTitulo->Count();

    std::vector<std::thread> chamadas;
    for (int i = 0; i < 8; ++i) chamadas.emplace_back(cnab::RegistrarComponenteCobranca);
    for (std::thread& t : chamadas) t.join();
    cnab::RegistrarComponenteCobranca();

    EXPECT_EQ(Mapas(), mapas);
    EXPECT_EQ(MapaCamposTitulo->Count(), itensTitulo);
    for (const char* banco : {"104", "341", "653"}) {
        const TqzArquivosBanco* arquivos = ArquivosBanco(banco);
        ASSERT_NE(arquivos, nullptr) << banco;
        EXPECT_TRUE(arquivos->GerarRemessa && arquivos->LerRetorno) << banco;
    }
    EXPECT_EQ(ArquivosBanco("001"), nullptr);
}

}  // namespace
