/*
 * Builds and owns five global lookup tables that tie names to JSON field types. CriarMapasCampos
 * fills each empty global from a row list through one of two builders: MapaPorColuna keys the
 * entries by dataset column, MapaPorCampo by the API field name. Callers then look up by key or
 * walk by index. A static object made in the first call frees the tables at its destruction, and
 * LiberarMapaCampos can free one earlier.
 */
#include "banking/cnab/UDeDadosParaJSON.h"

#include <initializer_list>

TDeDadosParaJSON::TDeDadosParaJSON(QString ANomeColunaDataSet, QString ANomeColunaAPI, TJSONTipoCampo ATipoDoCampoJSon)
    : FNomeColunaDataSet(std::move(ANomeColunaDataSet)),
      FNomeColunaAPI(std::move(ANomeColunaAPI)),
      FTipoDoCampoJSON(ATipoDoCampoJSon) {}

// Appends without looking for an equal key, so adding a key again does not replace the earlier
// pair; the new one can be reached by index but not by Find.
void TMapaCampos::Add(const QString& AChave, std::unique_ptr<TDeDadosParaJSON> APar) {
    FEntradas.emplace_back(AChave, std::move(APar));
}

// Linear search from the front, which is what makes the first of several equal keys win. The
// comparison is exact, letter case included: "valor" does not find "VALOR".
int TMapaCampos::IndexOf(const QString& AChave) const {
    for (int i = 0; i < Count(); ++i)
        if (FEntradas[i].first == AChave) return i;
    return -1;
}

const TDeDadosParaJSON* TMapaCampos::Find(const QString& AChave) const {
    const int indice = IndexOf(AChave);
    // The pointer is borrowed: the map keeps ownership, and the pair dies with the map, so a
    // caller must not delete it or keep it beyond LiberarMapaCampos.
    return indice < 0 ? nullptr : FEntradas[indice].second.get();
}

// Set to nullptr by constant initialisation, before any constructor or start-up code runs, so
// CriarMapasCampos can test them even when it is called while the library loads.
TMapaCampos* MapaCamposTitulo = nullptr;
TMapaCampos* MapaCamposImpressao = nullptr;
TMapaCampos* MapaCamposCedente = nullptr;
TMapaCampos* MapaCamposConta = nullptr;
TMapaCampos* MapaCamposConvenio = nullptr;

void LiberarMapaCampos(TMapaCampos*& AMapa) {
    if (!AMapa) return;
    // The variable is cleared before the delete, so it never points to a map being destroyed, and
    // a second call with the same variable returns at the test above.
    TMapaCampos* mapa = AMapa;
    AMapa = nullptr;
    delete mapa;
}

namespace {

using enum TJSONTipoCampo;

// Row of a table keyed by column. The pointers refer to string literals, which outlive the
// builder's loop; the map gets its own QString copies.
struct ColunaCampo {
    const char* coluna;
    const char* campoAPI;
    TJSONTipoCampo tipo;
};

// Row of a table keyed by API field, where no dataset column takes part.
struct CampoTipado {
    const char* campo;
    TJSONTipoCampo tipo;
};

// Entries keyed by their dataset column.
TMapaCampos* MapaPorColuna(std::initializer_list<ColunaCampo> ALinhas) {
    // The caller gets ownership of this raw pointer; CriarMapasCampos stores it in a global, from
    // which LiberarMapaCampos deletes it.
    auto* mapa = new TMapaCampos;
    for (const ColunaCampo& linha : ALinhas)
        mapa->Add(QString::fromUtf8(linha.coluna),
                  std::make_unique<TDeDadosParaJSON>(QString::fromUtf8(linha.coluna), QString::fromUtf8(linha.campoAPI),
                                                     linha.tipo));
    return mapa;
}

// Entries keyed by the API field name, the pair holding only the type.
TMapaCampos* MapaPorCampo(std::initializer_list<CampoTipado> ALinhas) {
    auto* mapa = new TMapaCampos;
    // Here the field name is found through Chave, not through the pair: NomeColunaAPI and
    // NomeColunaDataSet of these entries are empty.
    for (const CampoTipado& linha : ALinhas)
        mapa->Add(QString::fromUtf8(linha.campo), std::make_unique<TDeDadosParaJSON>(QString(), QString(), linha.tipo));
    return mapa;
}

TMapaCampos* CriarMapaTitulo() {
    // Row order becomes the index order of the map. Find("VALOR") gives the pair with TituloValor
    // and tpMoney, the one row here that is not tpString; dates, discount and fine are typed as
    // strings too. Some rows, such as SacadoTelefone, use the API name as the column name as well,
    // so the dataset must offer a column of that name.
    return MapaPorColuna({
        {"LOCAL_PAGAMENTO", "TituloLocalPagamento", tpString},
        {"CONTA_CORRENTE_DEFAULT", "CedenteContaNumero", tpString},
        {"DIGITO_CONTA_CORRENTE_DEFAULT", "CedenteContaNumeroDV", tpString},
        {"ID_ESPECIE_COBRANCA", "CedenteConvenioNumero", tpString},
        {"CODIGO_BANCO", "CedenteContaCodigoBanco", tpString},
        {"CNPJ_CLIENTE", "SacadoCPFCNPJ", tpString},
        {"EMAIL_FINANCEIRO", "SacadoEmail", tpString},
        {"ENDERECO_NUMERO_PLUGBOLETO", "SacadoEnderecoNumero", tpString},
        {"BAIRRO", "SacadoEnderecoBairro", tpString},
        {"CEP", "SacadoEnderecoCep", tpString},
        {"CIDADE", "SacadoEnderecoCidade", tpString},
        {"COMPLEMENTO_CEDENTE", "SacadoEnderecoComplemento", tpString},
        {"ENDERECO", "SacadoEnderecoLogradouro", tpString},
        {"SacadoEnderecoPais", "SacadoEnderecoPais", tpString},
        {"UF", "SacadoEnderecoUf", tpString},
        {"NOME_CLIENTE", "SacadoNome", tpString},
        {"SacadoTelefone", "SacadoTelefone", tpString},
        {"SacadoCelular", "SacadoCelular", tpString},
        {"DATA_EMISSAO", "TituloDataEmissao", tpString},
        {"DATA_VENCIMENTO", "TituloDataVencimento", tpString},
        {"NUMERO_TITULO_BANCO", "TituloNossoNumero", tpString},
        {"NUMERO_TITULO", "TituloNumeroDocumento", tpString},
        {"VALOR", "TituloValor", tpMoney},
        {"ACEITE_COBRANCA", "TituloAceite", tpString},
        {"TituloDocEspecie", "TituloDocEspecie", tpString},
        {"", "TituloCodDesconto", tpString},
        {"DATA_DESCONTO", "TituloDataDesconto", tpString},
        {"DESCONTO", "TituloValorDescontoTaxa", tpString},
        {"", "TituloCodDesconto2", tpString},
        {"", "TituloDataDesconto2", tpString},
        {"", "TituloValorDescontoTaxa2", tpString},
        {"", "TituloCodigoJuros", tpString},
        {"", "TituloDataJuros", tpString},
        {"", "TituloValorJuros", tpString},
        {"TituloCodigoMulta", "TituloCodigoMulta", tpString},
        {"TituloDataMulta", "TituloDataMulta", tpString},
        {"MULTA", "TituloValorMultaTaxa", tpString},
        {"TituloCodProtesto", "TituloCodProtesto", tpString},
        {"DIAS_PROTESTO", "TituloPrazoProtesto", tpString},
        {"", "TituloCodBaixaDevolucao", tpString},
        {"", "TituloPrazoBaixa", tpString},
        {"", "TituloSacadorAvalista", tpString},
        {"", "TituloSacadorAvalistaEndereco", tpString},
        {"", "TituloSacadorAvalistaCidade", tpString},
        {"", "TituloSacadorAvalistaCEP", tpString},
        {"", "TituloSacadorAvalistaUF", tpString},
        {"", "TituloInscricaoSacadorAvalista", tpString},
        {"", "TituloEmissaoBoleto", tpString},
        {"", "TituloCategoria", tpString},
        {"", "TituloPostagemBoleto", tpString},
        {"", "TituloCodEmissaoBloqueto", tpString},
        {"", "TituloOutrosAcrescimos", tpString},
        {"", "TituloInformacoesAdicionais", tpString},
        {"", "TituloInstrucoes", tpString},
        {"", "TituloParcela", tpString},
        {"", "TituloVariacaoCarteira", tpString},
        {"", "TituloCodigoReferencia", tpString},
        {"", "TituloTipoCobranca", tpString},
    });
}

TMapaCampos* CriarMapaCedente() {
    return MapaPorCampo({
        {"CedenteRazaoSocial", tpString},
        {"CedenteNomeFantasia", tpString},
        {"CedenteCPFCNPJ", tpString},
        {"CedenteEnderecoLogradouro", tpString},
        {"CedenteEnderecoNumero", tpString},
        {"CedenteEnderecoComplemento", tpString},
        {"CedenteEnderecoBairro", tpString},
        {"CedenteEnderecoCEP", tpString},
        {"CedenteEnderecoCidadeIBGE", tpString},
        {"CedenteTelefone", tpString},
        {"CedenteEmail", tpString},
    });
}

TMapaCampos* CriarMapaConta() {
    // All codes and numbers are tpString, not tpInteger; the two switches at the end are
    // tpBoolean.
    return MapaPorCampo({
        {"ContaCodigoBanco", tpString},
        {"ContaAgencia", tpString},
        {"ContaAgenciaDV", tpString},
        {"ContaNumero", tpString},
        {"ContaNumeroDV", tpString},
        {"ContaTipo", tpString},
        {"ContaCodigoBeneficiario", tpString},
        {"ContaCodigoEmpresa", tpString},
        {"ContaValidacaoAtiva", tpBoolean},
        {"ContaImpressaoAtualizada", tpBoolean},
    });
}

TMapaCampos* CriarMapaConvenio() {
    // Mixes three types, and the name does not reveal which: ConvenioNumeroRemessa is tpString,
    // while Conta is tpInteger. Keys are matched letter by letter, so a respelled key is a
    // different field to Find.
    return MapaPorCampo({
        {"ConvenioNumero", tpString},
        {"ConvenioDescricao", tpString},
        {"ConvenioCarteira", tpString},
        {"ConvenioEspecie", tpString},
        {"ConvenioPadraoCNAB", tpString},
        {"ConvenioReiniciarDiariamente", tpBoolean},
        {"ConvenioNumeroRemessa", tpString},
        {"ConvenioUtilizaVan", tpBoolean},
        {"Conta", tpInteger},
        {"ConvenioDensidaDeRemessa", tpInteger},
        {"ConvenioApiId", tpString},
        {"ConvenioApiKey", tpString},
        {"ConvenioApiSecret", tpString},
        {"ConvenioEstacao", tpString},
        {"ConvenioNossoNumeroBanco", tpBoolean},
    });
}

// Frees the five maps at its end.
struct LiberacaoMapas {
    // Works for any mix of built and freed maps, because LiberarMapaCampos skips a variable that
    // holds nullptr.
    ~LiberacaoMapas() {
        LiberarMapaCampos(MapaCamposTitulo);
        LiberarMapaCampos(MapaCamposImpressao);
        LiberarMapaCampos(MapaCamposCedente);
        LiberarMapaCampos(MapaCamposConta);
        LiberarMapaCampos(MapaCamposConvenio);
    }
};

}  // namespace

void CriarMapasCampos() {
    // Made at the first call; it frees the maps when the program ends or the library unloads.
    static LiberacaoMapas liberacao;
    // Each map is tested on its own. If one was freed, the next call rebuilds just that one, and
    // pointers into the other four stay valid. If building throws midway, the maps already stored
    // are kept, and a later call goes on with the rest.
    if (!MapaCamposTitulo) MapaCamposTitulo = CriarMapaTitulo();
    if (!MapaCamposImpressao)
        MapaCamposImpressao = MapaPorColuna({{"TIPO_IMPRESSAO_PLUGBOLETO", "TipoImpressao", tpInteger}});
    if (!MapaCamposCedente) MapaCamposCedente = CriarMapaCedente();
    if (!MapaCamposConta) MapaCamposConta = CriarMapaConta();
    if (!MapaCamposConvenio) MapaCamposConvenio = CriarMapaConvenio();
}
