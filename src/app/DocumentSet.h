#pragma once

#include "app/DocumentOptions.h"
#include "app/FieldValueStore.h"

#include <QObject>

namespace q3 {

// The open document set: its options, the field-value store, the changed flag
// and the work file's path. The main window owns one; fields reach it through
// the main window's services. The store changes only through the set's own
// calls: writeField (an edit), seedDefaultFieldValues and replace (a read, New).
class DocumentSet : public QObject {
    Q_OBJECT
public:
    explicit DocumentSet(QObject* parent = nullptr);

    DocumentOptions& options() { return options_; }
    const DocumentOptions& options() const { return options_; }

    // The store, for reading.
    const FieldValueStore& data() const { return data_; }

    bool Dirty() const { return dirty_; }
    void setDirty(bool dirty);

    QString FilePath() const { return filePath_; }
    void setFilePath(const QString& path);

    // Stores the value under id; marks the set changed when the value is new or
    // differs. A text enters the store as Cp932::normalizeEntry makes it (look-alikes
    // mapped, line breaks turned into spaces); a text holding a character that code
    // page 932 cannot hold is refused: nothing changes and false is returned. The
    // field wrappers filter such characters at typing; this is the last guard.
    bool writeField(const QString& id, const FieldValue& value);
    // The stored value as text; "" when the id has none.
    QString readField(const QString& id) const;

    // Adds the default field values the set does not hold yet
    // (SeedDefaultFieldValues) without marking the set changed: the values a
    // new set starts with.
    void seedDefaultFieldValues();

    // Replaces the whole set at once (a successful read, New).
    void replace(FieldValueStore data, const DocumentOptions& options, const QString& filePath);

    // "(無題)" or the title of field S000003, followed by "*" while changed.
    QString rootText() const;
    // "QUENDRA V3", or "QUENDRA V3 [path] " for a set with a file.
    QString caption() const;

Q_SIGNALS:
    void dirtyChanged(bool dirty);
    void rootTextChanged(const QString& text);
    void filePathChanged(const QString& path);

private:
    void refreshRootText();

    DocumentOptions options_;
    FieldValueStore data_;
    bool dirty_ = false;
    QString filePath_;
    QString lastRootText_;
};

} // namespace q3
