#pragma once
// Rows loaded into a MemDataset at once (MemDataset::appendRows), kept by
// value type instead of one QVariant per cell: integers, reals, Booleans and
// dates in the cell itself, texts as UTF-8 bytes in one buffer. Loading a
// query of thousands of rows then costs a few allocations instead of one or
// more per cell, and emptying it frees them at once.
//
// A text becomes a QString the first time it is read, and that QString is
// kept for later reads (grids read the same cells again and again). Values
// that fit none of the compact kinds are kept as QVariant.
//
// Cells are written as the field types of the dataset keep them: the
// loader is responsible for handing Integer fields integers, Date fields
// valid dates and so on (Field::isStoredAs holds for every value read back).
// A block is filled once, then only read; it is shared by the rows made
// from it (and by the versions of in-memory transactions).

#include <QDate>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

class RowBlock {
public:
    explicit RowBlock(int columnCount) : columns_(columnCount) {}
    ~RowBlock();
    RowBlock(const RowBlock&) = delete;
    RowBlock& operator=(const RowBlock&) = delete;

    int columnCount() const { return columns_; }
    int rowCount() const { return rows_; }
    void reserve(int rows, std::size_t textBytes = 0);
    std::size_t textBytes() const { return bytes_.size(); }
    // Filled: gives back room reserved for far more rows than came.
    void finish();

    // Starts a new row whose cells are all NULL, then fills some of them.
    void beginRow();
    void setInteger(int column, qint64 value) { set(column, Kind::Integer).integer = value; }
    void setReal(int column, double value) { set(column, Kind::Real).real = value; }
    void setBoolean(int column, bool value) { set(column, Kind::Boolean).integer = value ? 1 : 0; }
    void setDate(int column, QDate value) { set(column, Kind::Date).integer = value.toJulianDay(); }
    void setText(int column, std::string_view utf8);
    void setVariant(int column, const QVariant& value);

    // The value of a cell as the dataset shows it.
    QVariant value(int row, int column) const;

private:
    // All bits zero is a NULL cell.
    enum class Kind : std::uint8_t { Null = 0, Integer, Real, Boolean, Date, Text, Variant };
    struct Cell {
        union {
            qint64 integer;
            double real;
            struct {
                std::uint32_t offset;
                std::uint32_t size;
            } text;
            std::uint64_t variant;  // index into variants_
        };
        Kind kind;
    };
    static_assert(std::is_trivially_copyable_v<Cell>, "cells are moved as bytes");

    Cell& set(int column, Kind kind)
    {
        Cell& cell = cells_[cellCount_ - static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column)];
        cell.kind = kind;
        return cell;
    }
    void growCells(std::size_t atLeast);
    QString text(std::size_t cellIndex, const Cell& cell) const;

    int columns_;
    int rows_ = 0;
    // Row after row, in one buffer grown with realloc: cells are plain
    // bytes, and a large buffer grows by remapping its pages, not copying.
    Cell* cells_ = nullptr;
    std::size_t cellCount_ = 0;
    std::size_t cellCapacity_ = 0;
    std::string bytes_;        // the texts, one after the other
    std::vector<QVariant> variants_;
    // Texts already read, by cell; sized on the first read.
    mutable std::vector<QString> textsRead_;
};
