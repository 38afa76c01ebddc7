#pragma once
// One remittance or return file: its slips and the file's identification.
#include "banking/qzTipos.h"
#include "banking/qzTituloList.h"
#include "banking/qzValores.h"

#include <QString>
#include <QStringList>

namespace banking {

class TqzCobranca {
public:
    QString NomeArquivo;
    int NumeroArquivo = 0;
    TDateTime DataArquivo;
    TLayoutArquivo LayoutArquivo = laCNAB400;
    TTipoMovimento TipoMovimento = tmRetorno;

    TqzTituloList& Titulos() { return titulos_; }
    const TqzTituloList& Titulos() const { return titulos_; }

    // File operations, defined by the remittance and return module (banking/cnab):
    // write the remittance file NomeArquivo, read the return file NomeArquivo into
    // Titulos, and the collection as a text report (a new list on every call).
    bool GerarRemessa();
    bool LerRetorno();
    QStringList GerarRelatorio() const;
    QStringList Relatorio() const { return GerarRelatorio(); }

private:
    TqzTituloList titulos_;
};

}  // namespace banking
