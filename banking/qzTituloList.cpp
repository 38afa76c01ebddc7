/*
 * Keeps slips behind owning pointers, so a slip's address stays the same while the list grows or
 * shifts, and IndexOf and Remove look it up by address, not by content.
 */
#include "banking/qzTituloList.h"

#include "banking/qzErros.h"

namespace banking {

void TqzTituloList::ChecarIndice(int Index, int limite) const {
    if (Index < 0 || Index > limite)
        throw EListError(QStringLiteral("Índice da lista de títulos fora dos limites (%1)").arg(Index));
}

// The copy is a plain TqzTitulo even when ATitulo is of a derived class, so FindInstanceOf does
// not find it as that class.
int TqzTituloList::Add(const TqzTitulo& ATitulo) {
    auto copia = std::make_unique<TqzTitulo>();
    copia->Assign(ATitulo);
    itens_.push_back(std::move(copia));
    return Count() - 1;
}

void TqzTituloList::Insert(int Index, std::unique_ptr<TqzTitulo> ATitulo) {
    // Index may equal Count here, which appends; GetItem and SetItem stop at Count - 1, so they
    // refuse every index of an empty list.
    ChecarIndice(Index, Count());
    itens_.insert(itens_.begin() + Index, std::move(ATitulo));
}

TqzTitulo& TqzTituloList::GetItem(int Index) const {
    ChecarIndice(Index, Count() - 1);
    return *itens_[static_cast<std::size_t>(Index)];
}

void TqzTituloList::SetItem(int Index, std::unique_ptr<TqzTitulo> ATitulo) {
    ChecarIndice(Index, Count() - 1);
    itens_[static_cast<std::size_t>(Index)] = std::move(ATitulo);
}

int TqzTituloList::IndexOf(const TqzTitulo* ATitulo) const {
    for (int i = 0; i < Count(); ++i)
        if (itens_[static_cast<std::size_t>(i)].get() == ATitulo) return i;
    return -1;
}

int TqzTituloList::Remove(const TqzTitulo* ATitulo) {
    const int i = IndexOf(ATitulo);
    if (i >= 0) itens_.erase(itens_.begin() + i);
    return i;
}

}  // namespace banking
