#pragma once
// Vocabulary for turning receivables into the documents of a bank-slip web
// API: which dataset column feeds each JSON field, and the field's JSON type.
// The five maps are built by banking::cnab::RegistrarComponenteCobranca when
// the library loads and freed when it unloads.
#include <QString>

#include <memory>
#include <utility>
#include <vector>

enum class TJSONTipoCampo { tpString, tpNumeric, tpInteger, tpBoolean, tpDate, tpDateTime, tpMoney };

// One column-to-field pair.
class TDeDadosParaJSON {
public:
    TDeDadosParaJSON(QString ANomeColunaDataSet, QString ANomeColunaAPI, TJSONTipoCampo ATipoDoCampoJSon);

    const QString& NomeColunaDataSet() const { return FNomeColunaDataSet; }
    void SetNomeColunaDataSet(const QString& AValor) { FNomeColunaDataSet = AValor; }
    const QString& NomeColunaAPI() const { return FNomeColunaAPI; }
    void SetNomeColunaAPI(const QString& AValor) { FNomeColunaAPI = AValor; }
    TJSONTipoCampo TipoDoCampoJSON() const { return FTipoDoCampoJSON; }
    void SetTipoDoCampoJSON(TJSONTipoCampo AValor) { FTipoDoCampoJSON = AValor; }

private:
    QString FNomeColunaDataSet;
    QString FNomeColunaAPI;
    TJSONTipoCampo FTipoDoCampoJSON;
};

// An ordered list of key/pair entries owning its pairs. Keys keep the order
// they were added in and may repeat; a lookup by key finds the first entry.
class TMapaCampos {
public:
    void Add(const QString& AChave, std::unique_ptr<TDeDadosParaJSON> APar);
    int Count() const { return static_cast<int>(FEntradas.size()); }
    const QString& Chave(int AIndice) const { return FEntradas.at(AIndice).first; }
    const TDeDadosParaJSON& Item(int AIndice) const { return *FEntradas.at(AIndice).second; }
    // Position of the first entry with this key, or -1.
    int IndexOf(const QString& AChave) const;
    // The pair of the first entry with this key, or nullptr.
    const TDeDadosParaJSON* Find(const QString& AChave) const;

private:
    std::vector<std::pair<QString, std::unique_ptr<TDeDadosParaJSON>>> FEntradas;
};

// The maps, read-only once built; each holds nullptr after it was freed.
extern TMapaCampos* MapaCamposTitulo;
extern TMapaCampos* MapaCamposImpressao;
extern TMapaCampos* MapaCamposCedente;
extern TMapaCampos* MapaCamposConta;
extern TMapaCampos* MapaCamposConvenio;

// Builds each of the five maps not built yet and keeps those that are; the maps
// are freed when the program ends or the library unloads. Not for concurrent
// use: RegistrarComponenteCobranca serialises its calls.
void CriarMapasCampos();

// Frees the map held by the variable (its pairs with it) and clears the
// variable; does nothing when the variable holds no map.
void LiberarMapaCampos(TMapaCampos*& AMapa);
