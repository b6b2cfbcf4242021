#pragma once
// A push button with a picture placed left, right, above or below its caption, and
// a caption that may wrap onto several lines.
#include <QPushButton>

class PictureButton : public QPushButton {
    Q_OBJECT

  public:
    enum class Place { Left, Right, Above, Below };
    explicit PictureButton(QWidget* parent = nullptr);

    void setPicture(const QIcon& picture, QSize size, Place place);
    Place picturePlace() const { return place_; }
    void setWordWrap(bool on);
    bool wordWrap() const { return word_wrap_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Place place_ = Place::Left;
    bool word_wrap_ = false;
};
