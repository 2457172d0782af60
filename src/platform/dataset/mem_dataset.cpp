/*
 * Keeps a table in memory: fields are defined while closed, rows_ holds shared pointers to const
 * Row, and when filtering is on, view_ lists the stored indexes of visible rows, with cursor_ as a
 * position among them. Edits go to buffer_ in Edit or Insert state; post swaps in a new Row
 * instead of modifying one, so transaction snapshots of rows_ keep the old rows and rollback just
 * restores the vector. Rows loaded from a RowBlock read from the shared block rather than copying
 * values. Attached DataSources get each notification, held back while disableControls is in force,
 * and event handlers run at fixed points through runEvent.
 */
#include "mem_dataset.h"

#include "data_source.h"
#include "errors.h"
#include "same_name.h"
#include "filter_expression.h"
#include "row_block.h"

#include <algorithm>

namespace {

QString displayName(const QObject& object)
{
    return object.objectName().isEmpty() ? QStringLiteral("(sin nombre)") : object.objectName();
}

}  // namespace

// The rows made from one block, kept together with it: each row handed out
// shares the ownership of the whole (no allocation per row).
struct MemDataset::LoadedRows {
    std::shared_ptr<const RowBlock> block;
    // Each Row here reads from block by row number; the vector is filled once and never resized
    // afterward, so the row addresses handed out stay valid.
    std::vector<Row> rows;
};

QVariant MemDataset::Row::value(int index) const
{
    // A row holds its own values (from post or appendRow) or reads them from a shared block (from
    // appendRows).
    return block ? block->value(blockRow, index) : values[index];
}

QVector<QVariant> MemDataset::Row::allValues(int count) const
{
    if (!block)
        return values;
    // For a block row, count says how many fields to read, since there is no vector to copy.
    QVector<QVariant> all(count);
    for (int i = 0; i < count; ++i)
        all[i] = block->value(blockRow, i);
    return all;
}

MemDataset::MemDataset(QObject* parent) : QObject(parent) {}

MemDataset::~MemDataset()
{
    // Sources that outlive the dataset get their back pointer cleared; QPointer skips sources
    // already destroyed.
    for (const QPointer<DataSource>& source : std::as_const(sources_)) {
        if (source)
            source->dataset_ = nullptr;
    }
}

// ---------------------------------------------------------------- fields

Field& MemDataset::addField(const QString& name, FieldType type, int size)
{
    return defineField(name, type, size, FieldKind::Data, {});
}

Field& MemDataset::addComputedField(const QString& name, FieldType type, FieldKind kind, Field::Calculator calculator,
                                    int size)
{
    // A kind of Data is turned into Calculated, so a field made here is always computed and never
    // stored.
    return defineField(name, type, size, kind == FieldKind::Data ? FieldKind::Calculated : kind,
                       std::move(calculator));
}

Field& MemDataset::defineField(const QString& name, FieldType type, int size, FieldKind kind,
                               Field::Calculator calculator)
{
    checkFieldsEditable();
    if (findField(name))
        throw EDatabaseError(QStringLiteral("Ya existe un campo \"%1\" en \"%2\".").arg(name, displayName(*this)));
    // The index is the field's position in fields_, by which rows and the edit buffer are
    // addressed; fields are only appended or all cleared, so indexes never shift.
    const int index = fieldCount();
    fields_.push_back(std::unique_ptr<Field>(new Field(this, index, name, type, size, kind, std::move(calculator))));
    return *fields_.back();
}

void MemDataset::clearFields()
{
    checkFieldsEditable();
    fields_.clear();
}

Field* MemDataset::findField(const QString& name) const
{
    for (const auto& f : fields_) {
        if (sameName(f->name(), name))
            return f.get();
    }
    return nullptr;
}

Field& MemDataset::fieldByName(const QString& name) const
{
    if (Field* f = findField(name))
        return *f;
    throw EDatabaseError(QStringLiteral("No se encontró el campo \"%1\" en \"%2\".").arg(name, displayName(*this)));
}

void MemDataset::checkFieldsEditable() const
{
    // Fields change only while closed, because every stored row and the buffer are laid out by
    // field index.
    if (isActive())
        throw EDatabaseError(
            QStringLiteral("No se pueden cambiar los campos de \"%1\" mientras está abierto.").arg(displayName(*this)));
}

// ---------------------------------------------------------------- values

const MemDataset::RowPtr& MemDataset::currentRow() const
{
    // Requires the cursor on a row; at -1 the index would be invalid.
    return rows_[static_cast<std::size_t>(rowIndexOfCursor())];
}

int MemDataset::rowIndexOfCursor() const
{
    if (cursor_ < 0)
        return -1;
    // With view_ {2, 5, 7}, cursor_ 1 maps to stored row 5.
    return filtered_ ? view_[static_cast<std::size_t>(cursor_)] : cursor_;
}

QVariant MemDataset::currentValue(int index) const
{
    // While editing the buffer wins, so readers see unposted changes; with no current row the
    // value is NULL.
    if (isEditing())
        return buffer_[index];
    if (state_ == State::Browse && cursor_ >= 0)
        return currentRow()->value(index);
    return {};
}

QVariant MemDataset::postedValue(int index) const
{
    // In Edit the stored row still has the last posted values; a row being inserted has none yet.
    if (state_ == State::Edit)
        return rows_[static_cast<std::size_t>(editRow_)]->value(index);
    if (state_ == State::Insert)
        return {};
    return currentValue(index);
}

void MemDataset::setFieldValue(Field& field, const QVariant& value)
{
    if (field.isComputed())
        throw EDatabaseError(QStringLiteral("El campo \"%1\" es calculado y no se puede modificar.").arg(field.name()));
    if (!isEditing())
        throw EDatabaseError(
            QStringLiteral("\"%1\" no está en modo de edición o inserción.").arg(displayName(*this)));
    // Converting first means a refused value throws before the buffer or modified_ change.
    const auto converted = Field::convert(field.type(), value);
    if (!converted)
        throw EDatabaseError(QStringLiteral("\"%1\" no es un valor válido para el campo \"%2\".")
                                 .arg(Field::toText(value), field.name()));
    buffer_[field.index()] = *converted;
    // modified_ is set before the callbacks, so they and a later checkBrowseMode see the row as
    // changed; the field's handler runs first, then the dataset's, then observers.
    modified_ = true;
    if (field.onChange)
        field.onChange(field);
    if (onFieldChange)
        onFieldChange(*this, field);
    notify(DataNotification::FieldChanged, &field);
}

// ---------------------------------------------------------------- open / close

void MemDataset::setActive(bool active)
{
    if (active == isActive())
        return;
    if (active) {
        // BeforeOpen runs while still closed, so its handler may still define fields; a throw here
        // or from the filter parse below leaves the dataset closed, since state_ changes only
        // afterwards.
        runEvent(DatasetEvent::BeforeOpen);
        if (fields_.empty())
            throw EDatabaseError(
                QStringLiteral("\"%1\" no tiene campos definidos.").arg(displayName(*this)));
        if (filtered_ && !filterText_.trimmed().isEmpty()) {
            filterExpression_ = std::make_unique<FilterExpression>(
                filterText_, [this](const QString& n) { return dataFieldIndex(n); },
                [this](int i) { return field(i).type(); });
        }
        // Opening always starts empty; rows come later from appendRow, appendRows or inserting.
        rows_.clear();
        view_.clear();
        state_ = State::Browse;
        cursor_ = -1;
        bof_ = eof_ = true;
        notify(DataNotification::ActiveChanged);
        runEvent(DatasetEvent::AfterOpen);
    } else {
        // Closing drops any pending edit and every transaction snapshot without cancel events.
        runEvent(DatasetEvent::BeforeClose);
        state_ = State::Inactive;
        buffer_.clear();
        modified_ = false;
        rows_.clear();
        view_.clear();
        transactions_.clear();
        cursor_ = -1;
        bof_ = eof_ = true;
        notify(DataNotification::ActiveChanged);
        runEvent(DatasetEvent::AfterClose);
    }
}

void MemDataset::checkActive() const
{
    if (!isActive())
        throw EDatabaseError(QStringLiteral("\"%1\" está cerrado.").arg(displayName(*this)));
}

void MemDataset::setState(State state)
{
    if (state_ == state)
        return;
    state_ = state;
    notify(DataNotification::StateChanged);
}

// ---------------------------------------------------------------- cursor

int MemDataset::recordCount() const
{
    if (!isActive())
        return 0;
    // Filtered, the count and cursor positions refer to visible rows only.
    return static_cast<int>(filtered_ ? view_.size() : rows_.size());
}

void MemDataset::scrolled()
{
    notify(DataNotification::Scrolled);
    runEvent(DatasetEvent::AfterScroll);
}

void MemDataset::first()
{
    checkActive();
    checkBrowseMode();
    // Empty, cursor_ is -1 and bof_ and eof_ are both true; otherwise only bof_ is set.
    cursor_ = isEmpty() ? -1 : 0;
    bof_ = true;
    eof_ = isEmpty();
    scrolled();
}

void MemDataset::last()
{
    checkActive();
    checkBrowseMode();
    cursor_ = recordCount() - 1;
    bof_ = isEmpty();
    eof_ = true;
    scrolled();
}

void MemDataset::next()
{
    checkActive();
    checkBrowseMode();
    // At the end only eof_ is set: the cursor stays on the last row and no scroll event runs.
    if (cursor_ + 1 < recordCount()) {
        ++cursor_;
        bof_ = eof_ = false;
        scrolled();
    } else {
        eof_ = true;
    }
}

void MemDataset::prior()
{
    checkActive();
    checkBrowseMode();
    // At the start only bof_ is set and the cursor stays on the first row.
    if (cursor_ > 0) {
        --cursor_;
        bof_ = eof_ = false;
        scrolled();
    } else {
        bof_ = true;
    }
}

void MemDataset::moveTo(int index)
{
    checkActive();
    checkBrowseMode();
    if (isEmpty())
        return;
    // With 10 rows, moveTo(25) lands on 9 and moveTo(-3) on 0.
    cursor_ = std::clamp(index, 0, recordCount() - 1);
    bof_ = eof_ = false;
    scrolled();
}

QVariant MemDataset::valueAt(int row, int fieldIndex) const
{
    // row is a visible position; computed fields are never stored, so they answer NULL here
    // instead of asking their calculator.
    if (row < 0 || row >= recordCount() || field(fieldIndex).isComputed())
        return {};
    const int stored = filtered_ ? view_[static_cast<std::size_t>(row)] : row;
    return rows_[static_cast<std::size_t>(stored)]->value(fieldIndex);
}

MemDataset::Bookmark MemDataset::bookmark() const
{
    // 0 stands for no row, as rebuildView reads it: there is none while inserting or with the
    // cursor off the rows.
    if (state_ == State::Insert || cursor_ < 0)
        return 0;
    return currentRow()->id;
}

bool MemDataset::gotoBookmark(Bookmark bookmark)
{
    checkActive();
    checkBrowseMode();
    // Only visible rows are searched, so a row hidden by the filter isn't found and the cursor
    // stays.
    for (int i = 0, n = recordCount(); i < n; ++i) {
        const int row = filtered_ ? view_[static_cast<std::size_t>(i)] : i;
        if (rows_[static_cast<std::size_t>(row)]->id == bookmark) {
            cursor_ = i;
            bof_ = eof_ = false;
            scrolled();
            return true;
        }
    }
    return false;
}

bool MemDataset::locate(const QString& fieldName, const QVariant& value)
{
    checkActive();
    checkBrowseMode();
    const Field& f = fieldByName(fieldName);
    // The wanted value converts like an assignment, so "12" finds 12 on an Integer field; a value
    // that won't convert finds nothing instead of throwing.
    const auto wanted = Field::convert(f.type(), value);
    if (!wanted)
        return false;
    for (int i = 0, n = recordCount(); i < n; ++i) {
        const int row = filtered_ ? view_[static_cast<std::size_t>(i)] : i;
        const QVariant v = rows_[static_cast<std::size_t>(row)]->value(f.index());
        // NULL matches only NULL; other values use QVariant equality, and the first match in
        // visible order wins.
        if (v.isNull() == wanted->isNull() && (v.isNull() || v == *wanted)) {
            cursor_ = i;
            bof_ = eof_ = false;
            scrolled();
            return true;
        }
    }
    return false;
}

// Rebuilds the filtered view after the rows changed and puts the cursor on
// the row with the given bookmark, or else at the wanted position.
void MemDataset::rebuildView(Bookmark keepOn)
{
    // Saved before the view is rebuilt, so it is the old position.
    const int wanted = cursor_;
    if (filtered_) {
        view_.clear();
        for (int i = 0, n = static_cast<int>(rows_.size()); i < n; ++i) {
            if (rowVisible(*rows_[static_cast<std::size_t>(i)]))
                view_.push_back(i);
        }
    }
    if (keepOn != 0) {
        for (int i = 0, n = recordCount(); i < n; ++i) {
            const int row = filtered_ ? view_[static_cast<std::size_t>(i)] : i;
            if (rows_[static_cast<std::size_t>(row)]->id == keepOn) {
                cursor_ = i;
                bof_ = eof_ = false;
                return;
            }
        }
    }
    // If the cursor was at 4 and the view shrank to 3 rows, it settles at 2.
    settleCursor(wanted);
}

void MemDataset::settleCursor(int wanted)
{
    const int count = recordCount();
    cursor_ = count == 0 ? -1 : std::clamp(wanted, 0, count - 1);
    // bof_ and eof_ are both true only when there are no rows.
    bof_ = eof_ = count == 0;
}

bool MemDataset::rowVisible(const Row& row) const
{
    if (!filtered_ || !filterExpression_)
        return true;
    // With filtering on but a blank text there is no expression, and every row shows.
    return filterExpression_->matches([&row](int i) { return row.value(i); });
}

int MemDataset::dataFieldIndex(const QString& name) const
{
    const Field* f = findField(name);
    // Computed fields answer -1, so a filter naming one is refused as unknown.
    return f && !f->isComputed() ? f->index() : -1;
}

// ---------------------------------------------------------------- editing

void MemDataset::checkBrowseMode()
{
    checkActive();
    if (!isEditing())
        return;
    // Every move or structural change ends an edit first: changes are posted, an untouched buffer
    // is cancelled.
    if (modified_)
        post();
    else
        cancel();
}

void MemDataset::append()
{
    startNewRow(true);
}

void MemDataset::insert()
{
    startNewRow(false);
}

void MemDataset::startNewRow(bool appendAtEnd)
{
    checkBrowseMode();
    // BeforeInsert runs before anything changes, so a handler that throws leaves the dataset as it
    // was.
    runEvent(DatasetEvent::BeforeInsert);
    const int here = rowIndexOfCursor();
    // insertAt_ is a position in rows_, not in the view: append, or no current row, puts the row
    // at the end; insert puts it before the current stored row.
    insertAt_ = appendAtEnd || here < 0 ? static_cast<int>(rows_.size()) : here;
    buffer_ = QVector<QVariant>(fieldCount());
    modified_ = false;
    setState(State::Insert);
    try {
        // If the new-row handler throws, the dataset returns to Browse without a buffer and
        // AfterInsert doesn't run.
        runEvent(DatasetEvent::OnNewRecord);
    } catch (...) {
        buffer_.clear();
        setState(State::Browse);
        throw;
    }
    // Defaults given by the new-row handler do not count as a change.
    modified_ = false;
    notify(DataNotification::DatasetChanged);
    runEvent(DatasetEvent::AfterInsert);
}

void MemDataset::edit()
{
    checkActive();
    if (isEditing())
        return;
    // Editing an empty dataset starts an insert instead.
    if (isEmpty()) {
        insert();
        return;
    }
    runEvent(DatasetEvent::BeforeEdit);
    editRow_ = rowIndexOfCursor();
    buffer_ = rows_[static_cast<std::size_t>(editRow_)]->allValues(fieldCount());
    modified_ = false;
    setState(State::Edit);
    runEvent(DatasetEvent::AfterEdit);
}

void MemDataset::post()
{
    checkActive();
    if (!isEditing())
        return;
    // UpdateData goes out before BeforePost so attached controls can write pending input into the
    // buffer first.
    notify(DataNotification::UpdateData);
    runEvent(DatasetEvent::BeforePost);
    if (!isEditing())  // the handler cancelled or emptied the table
        return;
    Bookmark posted = 0;
    if (state_ == State::Edit) {
        auto& slot = rows_[static_cast<std::size_t>(editRow_)];
        posted = slot->id;
        // The slot gets a new Row with the same bookmark; the old Row is left untouched, so a
        // snapshot holding it keeps the earlier values.
        slot = std::make_shared<const Row>(Row{posted, buffer_});
        if (!filtered_)
            cursor_ = editRow_;
    } else {
        posted = nextBookmark_++;
        // A new row gets the next bookmark and goes in at insertAt_, shifting later stored rows
        // down by one.
        rows_.insert(rows_.begin() + insertAt_, std::make_shared<const Row>(Row{posted, buffer_}));
        if (!filtered_)
            cursor_ = insertAt_;
    }
    buffer_.clear();
    modified_ = false;
    editRow_ = insertAt_ = -1;
    // Filtered, the posted row may now be hidden; rebuildView keeps the cursor on it if visible
    // and otherwise clamps near the old position.
    if (filtered_)
        rebuildView(posted);
    else
        bof_ = eof_ = false;
    setState(State::Browse);
    notify(DataNotification::DatasetChanged);
    runEvent(DatasetEvent::AfterPost);
}

void MemDataset::cancel()
{
    if (!isEditing())
        return;
    runEvent(DatasetEvent::BeforeCancel);
    // The handler may have ended the edit itself.
    if (!isEditing())
        return;
    buffer_.clear();
    modified_ = false;
    editRow_ = insertAt_ = -1;
    // Nothing was stored, so the cursor keeps its place; this only re-clamps it and resets bof_
    // and eof_.
    settleCursor(cursor_);
    setState(State::Browse);
    notify(DataNotification::DatasetChanged);
    runEvent(DatasetEvent::AfterCancel);
}

void MemDataset::deleteRecord()
{
    checkActive();
    if (state_ == State::Insert) {
        // A row being inserted isn't stored yet, so deleting it is just a cancel.
        cancel();
        return;
    }
    if (isEmpty())
        throw EDatabaseError(
            QStringLiteral("No se puede realizar esta operación: \"%1\" no tiene registros.").arg(displayName(*this)));
    runEvent(DatasetEvent::BeforeDelete);
    if (state_ == State::Insert || isEmpty())
        return;
    // In Edit the edited row is removed and its buffer dropped, with no cancel events.
    const int row = state_ == State::Edit ? editRow_ : rowIndexOfCursor();
    rows_.erase(rows_.begin() + row);
    buffer_.clear();
    modified_ = false;
    editRow_ = insertAt_ = -1;
    state_ = State::Browse;
    // The cursor keeps its position and so lands on the following row; deleting the third of three
    // rows leaves it at position 1. StateChanged is sent only after this, so observers see the
    // final cursor.
    rebuildView(0);
    notify(DataNotification::StateChanged);
    notify(DataNotification::DatasetChanged);
    runEvent(DatasetEvent::AfterDelete);
}

void MemDataset::emptyTable()
{
    // Rows and any pending edit go without events; bookmarks keep counting and transaction
    // snapshots remain, so a rollback can bring the rows back.
    checkActive();
    buffer_.clear();
    modified_ = false;
    editRow_ = insertAt_ = -1;
    rows_.clear();
    view_.clear();
    cursor_ = -1;
    bof_ = eof_ = true;
    setState(State::Browse);
    notify(DataNotification::DatasetChanged);
}

void MemDataset::appendRow(QVector<QVariant> values)
{
    checkBrowseMode();
    // Extra values are dropped and missing ones become NULL; computed fields always store NULL.
    values.resize(fieldCount());
    for (int i = 0; i < fieldCount(); ++i) {
        const Field& f = field(i);
        if (f.isComputed()) {
            values[i] = QVariant();
            continue;
        }
        // Values already in the field's stored form skip conversion, the common case when loading
        // in bulk.
        if (Field::isStoredAs(f.type(), values[i]))
            continue;
        const auto converted = Field::convert(f.type(), values[i]);
        // A refused value throws before the row is stored.
        if (!converted)
            throw EDatabaseError(QStringLiteral("\"%1\" no es un valor válido para el campo \"%2\".")
                                     .arg(Field::toText(values[i]), f.name()));
        values[i] = *converted;
    }
    const int index = static_cast<int>(rows_.size());
    rows_.push_back(std::make_shared<const Row>(Row{nextBookmark_++, std::move(values)}));
    // The cursor follows the new row when it is visible; a row hidden by the filter is stored
    // without moving it. No scroll event runs.
    if (!filtered_) {
        cursor_ = index;
    } else if (rowVisible(*rows_.back())) {
        view_.push_back(index);
        cursor_ = static_cast<int>(view_.size()) - 1;
    }
    bof_ = eof_ = false;
    notify(DataNotification::DatasetChanged);
}

void MemDataset::appendRows(std::shared_ptr<const RowBlock> block)
{
    checkBrowseMode();
    const int count = block->rowCount();
    // An empty block adds nothing and sends no notification.
    if (count == 0)
        return;
    auto loaded = std::make_shared<LoadedRows>();
    loaded->rows.reserve(static_cast<std::size_t>(count));
    for (int r = 0; r < count; ++r)
        loaded->rows.push_back(Row{nextBookmark_++, {}, block.get(), r});
    loaded->block = std::move(block);
    rows_.reserve(rows_.size() + static_cast<std::size_t>(count));
    for (const Row& row : loaded->rows) {
        const int index = static_cast<int>(rows_.size());
        rows_.emplace_back(loaded, &row);  // shares the ownership of the whole block
        if (!filtered_) {
            cursor_ = index;
        } else if (rowVisible(row)) {
            view_.push_back(index);
            cursor_ = static_cast<int>(view_.size()) - 1;
        }
    }
    bof_ = eof_ = false;
    notify(DataNotification::DatasetChanged);
}

// ---------------------------------------------------------------- filter

void MemDataset::setFilter(const QString& text)
{
    // While open and filtering, the text is parsed at once and a bad one throws; otherwise it is
    // only stored, to be parsed on open or when filtering starts.
    if (isActive() && filtered_)
        applyFilter(text, true);
    else
        filterText_ = text;
}

void MemDataset::setFiltered(bool filtered)
{
    if (filtered == filtered_)
        return;
    // Closed, only the flag changes; the text is parsed on open.
    if (isActive())
        applyFilter(filterText_, filtered);
    else
        filtered_ = filtered;
}

void MemDataset::applyFilter(const QString& text, bool filtered)
{
    checkBrowseMode();
    std::unique_ptr<FilterExpression> expression;
    // The expression is built before anything is assigned, so a text that fails to parse throws
    // with the old filter, view and cursor intact.
    if (filtered && !text.trimmed().isEmpty()) {
        expression = std::make_unique<FilterExpression>(
            text, [this](const QString& n) { return dataFieldIndex(n); }, [this](int i) { return field(i).type(); });
    }
    filterText_ = text;
    filtered_ = filtered;
    filterExpression_ = std::move(expression);
    view_.clear();
    // cursor_ 0 with rebuildView(0) lands on the first visible row, or -1 when none is visible.
    cursor_ = 0;
    rebuildView(0);
    notify(DataNotification::DatasetChanged);
    scrolled();
}

// ---------------------------------------------------------------- transactions

void MemDataset::startTransaction()
{
    checkActive();
    if (versioning_ == VersioningMode::None)
        throw EDatabaseError(QStringLiteral("\"%1\" no guarda versiones de sus cambios: no admite transacciones.")
                                 .arg(displayName(*this)));
    // The snapshot copies the vector of row pointers, not the rows; post and deleteRecord never
    // change a Row in place, so it keeps the old state. Snapshots nest as a stack.
    transactions_.push_back(rows_);
}

void MemDataset::commit()
{
    // Keeps the changes and drops the newest snapshot; an outer rollback still restores its own
    // snapshot, undoing what an inner commit kept.
    if (!transactions_.empty())
        transactions_.pop_back();
}

void MemDataset::rollback()
{
    if (transactions_.empty())
        return;
    // A pending edit is cancelled first so the restored rows aren't mixed with an unposted buffer;
    // the cursor returns to the same bookmark if the restored rows hold it.
    cancel();
    const Bookmark keep = bookmark();
    rows_ = std::move(transactions_.back());
    transactions_.pop_back();
    rebuildView(keep);
    notify(DataNotification::DatasetChanged);
}

// ---------------------------------------------------------------- master link

DataSource* MemDataset::masterSource() const
{
    return masterSource_.data();
}

void MemDataset::setMasterSource(DataSource* source)
{
    if (masterSource_ == source)
        return;
    // The old connection is dropped first so only the current master drives this dataset.
    QObject::disconnect(masterConnection_);
    masterSource_ = source;
    if (source) {
        masterConnection_ = connect(source, &DataSource::notified, this,
                                    [this](DataNotification what, Field* field) { onMasterNotification(what, field); });
    }
}

void MemDataset::onMasterNotification(DataNotification what, Field* field)
{
    switch (what) {
    case DataNotification::ActiveChanged:
    case DataNotification::DatasetChanged:
    case DataNotification::Scrolled:
        masterChanged();
        break;
    case DataNotification::FieldChanged:
        // masterFields_ is a ';'-separated list compared trimmed and in any letter case: with "Id;
        // Code", a change to field "code" calls masterChanged once.
        for (const QString& name : masterFields_.split(u';', Qt::SkipEmptyParts)) {
            if (field && field->name().compare(name.trimmed(), Qt::CaseInsensitive) == 0) {
                masterChanged();
                break;
            }
        }
        break;
    case DataNotification::StateChanged:
    case DataNotification::UpdateData:
        break;
    }
}

// ---------------------------------------------------------------- observers

void MemDataset::disableControls()
{
    // Calls nest; each needs a matching enableControls.
    ++disableCount_;
}

void MemDataset::enableControls()
{
    if (disableCount_ == 0)
        return;
    // Held-back notifications aren't replayed one by one: the last enable sends one StateChanged
    // and one DatasetChanged in their place. Extra enables at zero are ignored.
    if (--disableCount_ == 0 && pendingNotification_) {
        pendingNotification_ = false;
        notify(DataNotification::StateChanged);
        notify(DataNotification::DatasetChanged);
    }
}

void MemDataset::notify(DataNotification what, Field* field)
{
    // ActiveChanged always goes out, even while controls are disabled.
    if (disableCount_ > 0 && what != DataNotification::ActiveChanged) {
        pendingNotification_ = true;
        return;
    }
    // Iterating a copy keeps the loop intact if a source attaches or detaches during delivery;
    // destroyed sources are skipped.
    const QList<QPointer<DataSource>> sources = sources_;
    for (const QPointer<DataSource>& source : sources) {
        if (source)
            source->deliver(what, field);
    }
}

void MemDataset::attach(DataSource* source)
{
    if (!sources_.contains(source))
        sources_.append(source);
}

void MemDataset::detach(DataSource* source)
{
    sources_.removeAll(source);
}

// ---------------------------------------------------------------- events

void MemDataset::setEventHandler(DatasetEvent event, Handler handler)
{
    // Handlers are indexed by the event's value; an empty handler removes the one set.
    handlers_[static_cast<std::size_t>(event)] = std::move(handler);
}

const MemDataset::Handler& MemDataset::eventHandler(DatasetEvent event) const
{
    return handlers_[static_cast<std::size_t>(event)];
}

void MemDataset::runEvent(DatasetEvent event)
{
    // Exceptions from a handler reach the caller, so a Before handler that throws stops its
    // operation; a throwing BeforePost leaves the row in edit.
    const Handler& handler = handlers_[static_cast<std::size_t>(event)];
    if (handler)
        handler(*this);
}
