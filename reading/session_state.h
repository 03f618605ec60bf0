#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "reading/card_texts.h"
#include "reading/layout_definition.h"
#include "reading/stats_records.h"

namespace reading {

// The cards one reading has dealt and what they add up to.
struct DealState {
  std::string usedCards = std::string(kCardCount, ' ');  // 'X' for each card dealt
  int readingScore = 0;
  std::string currentMeaning;  // the meaning of the card shown last
};

// The reading program's one record for the run.
struct SessionState {
  StatsHeader statsHeader;
  std::int32_t playerCount = 0;    // caller records in the file at loading
  std::int32_t currentPlayer = 0;  // the caller's record index
  PlayerRecord player;             // the caller's live record
  // The header and the caller's record as they stood after loading, so that a
  // save can apply this run's changes to what is on disk by then.
  StatsHeader statsHeaderAtLoad;
  PlayerRecord playerAtLoad;
  // Readings given since loading or the last save: each put one topic in the ring.
  std::int32_t unsavedReadings = 0;
  // Set once the statistics file was found damaged or could not be written.
  bool statsUnusable = false;

  CardStore cards;

  std::string question;
  std::string previousQuestion;
  int layoutNumber = 0;
  std::string layoutFileName;
  int deckSize = 78;
  LayoutDefinition layout;
  int signifierChoice = 0;
  int signifierCard = 0;
  bool cardsInAnsi = false;
  // What one deal builds up; a new reading starts from a fresh one.
  DealState deal;
};

}  // namespace reading
