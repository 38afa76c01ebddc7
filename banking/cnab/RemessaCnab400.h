#pragma once
// The frame shared by the CNAB 400 remittance writers: header, one detail per
// slip after checking the slip's bank, trailer.
#include "banking/cnab/CamposRemessa.h"
#include "banking/qzBancoBase.h"
#include "banking/qzCobranca.h"

#include <QString>
#include <QStringList>

namespace banking::cnab {

// Two-digit person code: "01" individual, "02" company, "03" other.
QString CodigoInscricao400(TTipoInscricao ATipo);
// Refuses a slip of another bank than the writer's.
void ConferirBanco400(const TqzBancoBase& ABanco, const TqzTitulo& ATitulo);
// "9", 393 blanks and the record's sequence number.
QString Trailer400(int ASequencia);

// ACabecalho(first slip) gives the header; ADetalhe(slip, sequence number) each
// detail record.
template <class Cabecalho, class Detalhe>
bool Escrever400(const TqzBancoBase& ABanco, TqzCobranca& ACobranca, QStringList& Remessa, Cabecalho&& ACabecalho,
                 Detalhe&& ADetalhe) {
    Remessa.clear();
    ConferirDatasRemessa(ACobranca);
    const TqzTituloList& titulos = ACobranca.Titulos();
    Remessa.append(ACabecalho(titulos[0]));
    for (int i = 0; i < titulos.Count(); ++i) {
        ConferirBanco400(ABanco, titulos[i]);
        Remessa.append(ADetalhe(titulos[i], i + 2));
    }
    Remessa.append(Trailer400(titulos.Count() + 2));
    return true;
}

}  // namespace banking::cnab
