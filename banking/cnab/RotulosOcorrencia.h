#pragma once
// Texts naming each movement and return event in the collection's report.
#include "banking/qzTipos.h"

#include <QString>

namespace banking::cnab {

QString RotuloOcorrencia(TTipoOcorrencia ATipo);

}  // namespace banking::cnab
