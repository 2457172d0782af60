#pragma once
// An in-memory table: typed fields, rows in insertion order, a cursor over
// the visible rows, the edit states with before/after events, filtering by a
// filter text, and nested in-memory transactions over versioned rows.
//
// Life of a row. open() makes an empty table in Browse state. append() or
// insert() starts a new row (Insert state), edit() changes the current row
// (Edit state); fields are assigned through Field::setValue; post() stores
// the row, cancel() drops the changes; deleteRecord() removes the current row.
// Moving the cursor while editing posts a modified row and cancels an
// unmodified one, as does starting another append/insert.
//
// Events. Each DatasetEvent has one handler (the owner's), run by
// runEvent(); a subclass overrides runEvent to add behaviour around them.
// A handler may throw to stop the operation (ESilentAbort stops it without a
// message): a failing BeforePost leaves the row unposted, a failing
// BeforeDelete keeps the row.
//
// Observers. Data-aware controls and detail datasets watch the dataset
// through DataSource (data_source.h), which turns the dataset's
// notifications into Qt signals. disableControls() holds the notifications
// back (counted, so it nests) and enableControls() sends one summary
// notification; opening and closing are always reported.
//
// Versioning. With versioning on, startTransaction() remembers the rows as
// they are (rows are immutable once posted, so this costs one pointer per
// row); rollback() brings them back, commit() keeps the changes. Transactions
// nest; commit/rollback without an open transaction do nothing.

#include "field.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVector>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DataSource;
class FilterExpression;
class RowBlock;

enum class DatasetEvent {
    BeforeOpen,
    AfterOpen,
    BeforeClose,
    AfterClose,
    BeforeInsert,
    OnNewRecord,
    AfterInsert,
    BeforeEdit,
    AfterEdit,
    BeforePost,
    AfterPost,
    BeforeCancel,
    AfterCancel,
    BeforeDelete,
    AfterDelete,
    AfterScroll,
};

// What a dataset tells the data sources bound to it.
enum class DataNotification {
    ActiveChanged,   // opened or closed
    StateChanged,    // browse / edit / insert
    DatasetChanged,  // rows changed as a whole (load, post, delete, filter, rollback)
    Scrolled,        // the cursor moved to another row
    FieldChanged,    // one field of the current row changed
    UpdateData,      // about to post: controls write pending input now
};

enum class VersioningMode {
    None,
    AllVersionsSinceCheckpoint,  // required by in-memory transactions
};

class MemDataset : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    using Handler = std::function<void(MemDataset&)>;
    using FieldChangeHandler = std::function<void(MemDataset&, Field&)>;
    using Bookmark = quint64;  // 0 = none

    explicit MemDataset(QObject* parent = nullptr);
    ~MemDataset() override;

    // --- Field definitions (only while closed) ---
    Field& addField(const QString& name, FieldType type, int size = 0);
    Field& addComputedField(const QString& name, FieldType type, FieldKind kind, Field::Calculator calculator,
                            int size = 0);
    void clearFields();
    int fieldCount() const { return static_cast<int>(fields_.size()); }
    Field& field(int index) const { return *fields_.at(static_cast<std::size_t>(index)); }
    Field* findField(const QString& name) const;  // letter case ignored
    Field& fieldByName(const QString& name) const;  // raises EDatabaseError when absent
    QVariant value(const QString& fieldName) const { return fieldByName(fieldName).value(); }
    void setValue(const QString& fieldName, const QVariant& v) { fieldByName(fieldName).setValue(v); }

    // --- Open and close ---
    void open() { setActive(true); }
    void close() { setActive(false); }
    bool isActive() const { return state_ != State::Inactive; }
    // Closing discards pending changes and every row.
    virtual void setActive(bool active);
    State state() const { return state_; }
    bool isEditing() const { return state_ == State::Edit || state_ == State::Insert; }

    // --- Cursor over the visible rows (0-based) ---
    int recordCount() const;
    bool isEmpty() const { return recordCount() == 0; }
    int recNo() const { return cursor_; }  // -1 when empty
    bool bof() const { return bof_; }
    bool eof() const { return eof_; }
    void first();
    void last();
    void next();
    void prior();
    void moveTo(int index);
    // The posted value of a stored field in any visible row, without moving
    // the cursor (for grids and checks). NULL for computed fields.
    QVariant valueAt(int row, int fieldIndex) const;
    Bookmark bookmark() const;
    bool gotoBookmark(Bookmark bookmark);
    // Moves to the first visible row whose field equals value; false if none.
    bool locate(const QString& fieldName, const QVariant& value);

    // --- Changing rows ---
    void append();
    void insert();
    void edit();
    void post();
    void cancel();
    void deleteRecord();
    // Posts a modified row, cancels an unmodified one.
    void checkBrowseMode();
    // Removes every row at once, without events.
    void emptyTable();
    // Adds a posted row at the end, one value per field (computed ones are
    // ignored), without edit state or events: for filling the table from a
    // store. Values are converted as Field::setValue does (EDatabaseError).
    void appendRow(QVector<QVariant> values);
    // The same for every row of a block at once (rows kept compactly, see
    // RowBlock); the block's columns are the fields and its values are
    // already as the fields keep them.
    void appendRows(std::shared_ptr<const RowBlock> block);
    bool isModified() const { return modified_; }

    // --- Filtering ---
    QString filter() const { return filterText_; }
    void setFilter(const QString& text);
    bool isFiltered() const { return filtered_; }
    void setFiltered(bool filtered);

    // --- Versioning and in-memory transactions ---
    VersioningMode versioningMode() const { return versioning_; }
    void setVersioningMode(VersioningMode mode) { versioning_ = mode; }
    void startTransaction();
    void commit();
    void rollback();
    int transactionLevel() const { return static_cast<int>(transactions_.size()); }

    // --- Master link: masterChanged() runs when the master's current row
    // changes (scroll, data change, open, close). MasterFields and
    // DetailFields are ";"-separated field names. ---
    DataSource* masterSource() const;
    virtual void setMasterSource(DataSource* source);
    QString masterFields() const { return masterFields_; }
    void setMasterFields(const QString& names) { masterFields_ = names; }
    QString detailFields() const { return detailFields_; }
    void setDetailFields(const QString& names) { detailFields_ = names; }

    // --- Bound controls ---
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return disableCount_ > 0; }

    // --- Events ---
    void setEventHandler(DatasetEvent event, Handler handler);
    const Handler& eventHandler(DatasetEvent event) const;
    FieldChangeHandler onFieldChange;

protected:
    // Runs the handler of an event. Subclasses override to add behaviour.
    virtual void runEvent(DatasetEvent event);
    // The master's current row changed.
    virtual void masterChanged() {}

private:
    friend class Field;
    friend class DataSource;

    // A posted row: its values, or else its place in a block of loaded rows.
    struct Row {
        Bookmark id;
        QVector<QVariant> values;
        const RowBlock* block = nullptr;
        int blockRow = 0;

        QVariant value(int index) const;
        QVector<QVariant> allValues(int count) const;
    };
    using RowPtr = std::shared_ptr<const Row>;
    struct LoadedRows;

    QVariant currentValue(int index) const;
    QVariant postedValue(int index) const;
    void setFieldValue(Field& field, const QVariant& value);

    void checkActive() const;
    void checkFieldsEditable() const;
    Field& defineField(const QString& name, FieldType type, int size, FieldKind kind, Field::Calculator calculator);
    void startNewRow(bool appendAtEnd);
    void setState(State state);
    const RowPtr& currentRow() const;
    int rowIndexOfCursor() const;  // index in rows_, -1 when none
    bool rowVisible(const Row& row) const;
    int dataFieldIndex(const QString& name) const;
    void applyFilter(const QString& text, bool filtered);
    void rebuildView(Bookmark keepOn);
    void settleCursor(int wanted);
    void scrolled();

    void notify(DataNotification what, Field* field = nullptr);
    void attach(DataSource* source);
    void detach(DataSource* source);
    void onMasterNotification(DataNotification what, Field* field);

    std::vector<std::unique_ptr<Field>> fields_;
    std::vector<RowPtr> rows_;
    std::vector<int> view_;  // indices into rows_ of the visible rows (filtered only)
    std::vector<std::vector<RowPtr>> transactions_;
    State state_ = State::Inactive;
    int cursor_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    QVector<QVariant> buffer_;
    int editRow_ = -1;       // Edit: index in rows_ of the row being edited
    int insertAt_ = -1;      // Insert: index in rows_ where the row will go
    bool modified_ = false;
    Bookmark nextBookmark_ = 1;

    QString filterText_;
    bool filtered_ = false;
    std::unique_ptr<FilterExpression> filterExpression_;

    VersioningMode versioning_ = VersioningMode::None;

    QPointer<DataSource> masterSource_;
    QMetaObject::Connection masterConnection_;
    QString masterFields_;
    QString detailFields_;

    int disableCount_ = 0;
    bool pendingNotification_ = false;
    QList<QPointer<DataSource>> sources_;

    std::array<Handler, static_cast<std::size_t>(DatasetEvent::AfterScroll) + 1> handlers_;
};
