// TitleScene.h: the logo, title and press-start screens of the attract cycle.
//
// CTitleScene draws the logo after power-on and after every third
// demonstration, the title with its insert-coin or push-start prompt and
// the four characters parading one after another, and the press-start
// screen that fades to black once a game has been paid.
#ifndef TITLE_SCENE_H
#define TITLE_SCENE_H

#include <cstdint>

class CQXModel;
struct ModelEntry_t;

// ---- types ---------------------------------------------------------------

// Copies of a parading character drawn over one another.
enum { TITLE_PARADE_COPIES = 5 };

// The parading characters (rows of the parade table).
enum { TITLE_PARADE_CHARACTERS = 4 };

// ---- the screens -----------------------------------------------------------

class CTitleScene {
public:
    // Clears the model pointers, then Load.
    CTitleScene();
    // Deletes the five pictures and frees the parade table.
    ~CTitleScene();

    // The logo, background, title-word, insert-coin and push-start
    // pictures, then the parade table.
    void Load();

    // The logo from its first frame behind a reveal.
    void ResetLogo();
    // The title from its first frame, shown at once; the parade from the
    // first character.
    void ResetTitle();
    // ResetLogo, then ResetTitle.
    void Reset();

    // One frame of the logo; 1 when it has faded out.
    int UpdateLogo(uint32_t now);
    // One frame of the title; 1 when it has faded out after the parade.
    int UpdateTitle(uint32_t now);
    // One frame of the parade of the current character; 1 in the step that
    // ends the fourth character.
    int DrawSubCharacters(uint32_t now);
    // Starts the press-start screen's fade to black.
    void BeginPressStart();
    // One frame of the press-start screen; the fade's answer (non-zero once
    // the screen is black).
    int UpdatePressStart(uint32_t now);

    uint32_t m_bLogoDone;                        // the logo has ended and fades out
    CQXModel* m_pLogo;                           // "GL\TITLE\LOGO.QX3"
    uint32_t m_bLogoSound;                       // 1 once the logo's sound was started
    uint32_t m_bLeaving;                         // the title's fade to black has begun
    uint32_t m_bBackDone;                        // the title background has played to its end
    uint32_t m_bMusic;                           // 1 once the title music was started
    CQXModel* m_pBack;                           // the title background
    CQXModel* m_pTitleWord;                      // the title word, at the background's frame
    CQXModel* m_pInsertCoin;                     // shown while no start can be paid
    CQXModel* m_pPushStart;                      // shown while a start can be paid
    uint32_t m_nSubCharacter;                    // parading character, 0..3
    uint32_t m_nSubTicks;                        // parade ticks since the last copy started
    uint32_t m_nSubThreshold;                    // ticks the next copy waits for, minus 1
    uint32_t m_nSubFrame[TITLE_PARADE_COPIES];   // frame of each copy, copy 0 first
    uint32_t m_nSubCopies;                       // copies started, 0..5

private:
    CTitleScene(const CTitleScene&);
    CTitleScene& operator=(const CTitleScene&);
};

// ---- globals -------------------------------------------------------------

// The parade pictures, characters 0 to 3, in "GL\TITLE\SUB\".
extern ModelEntry_t g_TitleSubCharacters[TITLE_PARADE_CHARACTERS];
extern const char g_szTitleParadeDirectory[];   // the folder of the parade table's files

#endif
