/*
 * Keeps a block's cells row after row in one realloc-grown array of fixed-size cells, with texts
 * appended to one byte string and other values in a QVariant list. beginRow claims a zeroed row at
 * the end, and the setters write into that last row, so a cell can only be set in the row begun
 * most recently. value() turns a cell back into a QVariant, making each text a QString once and
 * keeping it. finish() trims reservations left well above what was filled.
 */
#include "row_block.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>

RowBlock::~RowBlock()
{
    std::free(cells_);
}

void RowBlock::growCells(std::size_t atLeast)
{
    if (atLeast <= cellCapacity_)
        return;
    // On failure realloc leaves the old buffer in place, so throwing here leaves the block
    // unchanged.
    void* grown = std::realloc(cells_, atLeast * sizeof(Cell));
    if (!grown)
        throw std::bad_alloc();
    cells_ = static_cast<Cell*>(grown);
    cellCapacity_ = atLeast;
}

void RowBlock::reserve(int rows, std::size_t textBytes)
{
    growCells(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns_));
    bytes_.reserve(textBytes);
}

void RowBlock::finish()
{
    // Example: capacity 10000 cells with 3000 used is above 2*3000+1024 = 7024, so the buffer
    // shrinks to 3000 cells; a failed shrink keeps the old buffer.
    if (cellCapacity_ > 2 * cellCount_ + 1024) {
        // Gives back what a reservation for more rows left unused.
        if (void* shrunk = std::realloc(cells_, std::max<std::size_t>(cellCount_, 1) * sizeof(Cell))) {
            cells_ = static_cast<Cell*>(shrunk);
            cellCapacity_ = std::max<std::size_t>(cellCount_, 1);
        }
    }
    if (bytes_.capacity() > 2 * bytes_.size() + 4096)
        bytes_.shrink_to_fit();
}

void RowBlock::beginRow()
{
    const std::size_t columns = static_cast<std::size_t>(columns_);
    if (cellCount_ + columns > cellCapacity_)
        growCells(std::max<std::size_t>(cellCount_ + columns, 2 * cellCapacity_ + 16 * columns));
    // Zeroing makes every column NULL until a setter writes it.
    std::memset(static_cast<void*>(cells_ + cellCount_), 0, columns * sizeof(Cell));
    cellCount_ += columns;
    ++rows_;
}

void RowBlock::setText(int column, std::string_view utf8)
{
    // Offsets are 32-bit: a block holding more than 4 GB of text keeps the
    // rest as QString.
    if (bytes_.size() + utf8.size() > std::numeric_limits<std::uint32_t>::max()) {
        setVariant(column, QVariant(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()))));
        return;
    }
    Cell& cell = set(column, Kind::Text);
    cell.text.offset = static_cast<std::uint32_t>(bytes_.size());
    cell.text.size = static_cast<std::uint32_t>(utf8.size());
    bytes_.append(utf8);
}

void RowBlock::setVariant(int column, const QVariant& value)
{
    if (!value.isValid()) {
        set(column, Kind::Null);
        return;
    }
    set(column, Kind::Variant).variant = variants_.size();
    variants_.push_back(value);
}

QString RowBlock::text(std::size_t cellIndex, const Cell& cell) const
{
    const auto bytes = [&] {
        return QString::fromUtf8(bytes_.data() + cell.text.offset, static_cast<qsizetype>(cell.text.size));
    };
    // Empty texts skip the cache, which marks unread cells with a null QString.
    if (cell.text.size == 0)
        return bytes();
    // One cached QString slot per cell.
    if (textsRead_.empty())
        textsRead_.resize(cellCount_);
    QString& read = textsRead_[cellIndex];
    if (read.isNull())
        read = bytes();
    return read;
}

QVariant RowBlock::value(int row, int column) const
{
    const std::size_t index = static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
                              static_cast<std::size_t>(column);
    const Cell& cell = cells_[index];
    switch (cell.kind) {
    case Kind::Null:
        return {};
    case Kind::Integer:
        return QVariant(qlonglong(cell.integer));
    case Kind::Real:
        return QVariant(cell.real);
    case Kind::Boolean:
        return QVariant(cell.integer != 0);
    case Kind::Date:
        // Dates are stored as Julian day numbers.
        return QVariant(QDate::fromJulianDay(cell.integer));
    case Kind::Text:
        return QVariant(text(index, cell));
    case Kind::Variant:
        return variants_[static_cast<std::size_t>(cell.variant)];
    }
    return {};
}
