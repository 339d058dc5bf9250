// PlayerAnimTable.cpp: the rider's animation rows of every character and
// foot. The frame numbers are those of the rider model files
// "gl\char\player\<name>_lf.QX3" and "<name>_rf.QX3"; other models need
// other tables. Rows 13, 16, 25 to 28 and 45 are kept for their frames,
// though no rule of the state machine asks for them.
#include "PlayerAnimTable.h"

// ---- rows ------------------------------------------------------------------------
// {row, start frame, end frame, play mode, priority}

// Character 0, Obrend: the left-foot rows, then the right-foot rows.
static const PlayerAnimRow_t s_aObrendRows[2][PLAYER_ANIM_ROWS] = {
    {
        {0, 0, 25, 1, 0},         // rise after time over
        {1, 25, 1, 3, 0},         // stop at time over
        {2, 65, 56, 3, 254},      // stand
        {3, 746, 756, 2, 255},    // ride
        {4, 671, 676, 0, 254},    // coast downhill
        {5, 676, 671, 3, 254},    // back from coasting
        {6, 28, 55, 2, 254},      // pedal stroke
        {7, 737, 743, 1, 1},      // foot change
        {8, 72, 76, 0, 254},      // lean right
        {9, 76, 72, 3, 254},      // back from right
        {10, 66, 70, 0, 254},     // lean left
        {11, 70, 66, 3, 254},     // back from left
        {12, 77, 98, 0, 254},     // brake
        {13, 444, 486, 0, 253},   // (not requested)
        {14, 424, 445, 1, 253},   // hand-over, side 0
        {15, 486, 507, 1, 253},   // hand-over end, side 0
        {16, 530, 572, 0, 253},   // (not requested)
        {17, 510, 531, 1, 253},   // hand-over, side 1
        {18, 572, 592, 1, 253},   // hand-over end, side 1
        {19, 593, 653, 1, 253},   // delivery failed, first part
        {20, 653, 668, 1, 253},   // delivery failed, second part
        {21, 160, 178, 0, 253},   // bump
        {22, 680, 735, 0, 253},   // crash
        {23, 130, 145, 0, 253},   // glancing hit, type 3
        {24, 145, 160, 0, 253},   // glancing hit, type 2
        {25, 408, 409, 0, 254},   // (not requested)
        {26, 409, 423, 0, 254},   // (not requested)
        {27, 392, 393, 0, 254},   // (not requested)
        {28, 393, 407, 0, 254},   // (not requested)
        {29, 364, 378, 0, 253},   // plain jump
        {30, 362, 363, 0, 253},   // on jump platform
        {31, 379, 390, 0, 253},   // plain jump landing
        {32, 315, 343, 0, 253},   // trick A in the air
        {33, 313, 314, 0, 253},   // trick A on the platform
        {34, 344, 359, 0, 253},   // trick A landing
        {35, 279, 301, 0, 253},   // trick B in the air
        {36, 277, 278, 0, 253},   // trick B on the platform
        {37, 302, 312, 0, 253},   // trick B landing
        {38, 759, 786, 0, 253},   // trick C in the air
        {39, 757, 758, 0, 253},   // trick C on the platform
        {40, 787, 798, 0, 253},   // trick C landing
        {41, 803, 832, 0, 253},   // trick D in the air
        {42, 801, 802, 0, 253},   // trick D on the platform
        {43, 833, 843, 0, 253},   // trick D landing
        {44, 181, 275, 1, 0},     // game over
        {45, 99, 127, 0, 0},      // (not requested)
    },
    {
        {0, 0, 28, 1, 0},         // rise after time over
        {1, 28, 1, 3, 0},         // stop at time over
        {2, 65, 55, 3, 254},      // stand
        {3, 786, 796, 2, 255},    // ride
        {4, 713, 718, 0, 254},    // coast downhill
        {5, 718, 713, 3, 254},    // back from coasting
        {6, 28, 53, 2, 254},      // pedal stroke
        {7, 777, 783, 1, 1},      // foot change
        {8, 72, 76, 0, 254},      // lean right
        {9, 76, 72, 3, 254},      // back from right
        {10, 66, 70, 0, 254},     // lean left
        {11, 70, 66, 3, 254},     // back from left
        {12, 77, 98, 0, 254},     // brake
        {13, 487, 529, 0, 253},   // (not requested)
        {14, 467, 488, 1, 253},   // hand-over, side 0
        {15, 528, 549, 1, 253},   // hand-over end, side 0
        {16, 572, 614, 0, 253},   // (not requested)
        {17, 552, 573, 1, 253},   // hand-over, side 1
        {18, 614, 634, 1, 253},   // hand-over end, side 1
        {19, 635, 695, 1, 253},   // delivery failed, first part
        {20, 696, 710, 1, 253},   // delivery failed, second part
        {21, 202, 221, 0, 253},   // bump
        {22, 721, 775, 0, 253},   // crash
        {23, 167, 184, 0, 253},   // glancing hit, type 3
        {24, 184, 202, 0, 253},   // glancing hit, type 2
        {25, 449, 450, 0, 254},   // (not requested)
        {26, 450, 465, 0, 254},   // (not requested)
        {27, 432, 433, 0, 254},   // (not requested)
        {28, 433, 448, 0, 254},   // (not requested)
        {29, 402, 421, 0, 253},   // plain jump
        {30, 400, 401, 0, 253},   // on jump platform
        {31, 422, 430, 0, 253},   // plain jump landing
        {32, 351, 388, 0, 253},   // trick A in the air
        {33, 349, 350, 0, 253},   // trick A on the platform
        {34, 389, 398, 0, 253},   // trick A landing
        {35, 306, 338, 0, 253},   // trick B in the air
        {36, 304, 305, 0, 253},   // trick B on the platform
        {37, 339, 347, 0, 253},   // trick B landing
        {38, 799, 833, 0, 253},   // trick C in the air
        {39, 797, 798, 0, 253},   // trick C on the platform
        {40, 834, 845, 0, 253},   // trick C landing
        {41, 850, 890, 0, 253},   // trick D in the air
        {42, 848, 849, 0, 253},   // trick D on the platform
        {43, 891, 903, 0, 253},   // trick D landing
        {44, 223, 303, 1, 0},     // game over
        {45, 99, 164, 0, 0},      // (not requested)
    },
};

// Character 1, Marisk: the left-foot rows, then the right-foot rows.
static const PlayerAnimRow_t s_aMariskRows[2][PLAYER_ANIM_ROWS] = {
    {
        {0, 0, 25, 1, 0},         // rise after time over
        {1, 25, 1, 3, 0},         // stop at time over
        {2, 65, 55, 3, 254},      // stand
        {3, 818, 828, 2, 255},    // ride
        {4, 744, 749, 0, 254},    // coast downhill
        {5, 749, 744, 3, 254},    // back from coasting
        {6, 28, 55, 2, 254},      // pedal stroke
        {7, 809, 815, 1, 1},      // foot change
        {8, 71, 76, 0, 254},      // lean right
        {9, 76, 71, 3, 254},      // back from right
        {10, 65, 70, 0, 254},     // lean left
        {11, 70, 65, 3, 254},     // back from left
        {12, 77, 98, 0, 254},     // brake
        {13, 528, 570, 0, 253},   // (not requested)
        {14, 507, 529, 1, 253},   // hand-over, side 0
        {15, 570, 590, 1, 253},   // hand-over end, side 0
        {16, 613, 655, 0, 253},   // (not requested)
        {17, 593, 613, 1, 253},   // hand-over, side 1
        {18, 655, 675, 1, 253},   // hand-over end, side 1
        {19, 676, 721, 1, 253},   // delivery failed, first part
        {20, 721, 741, 1, 253},   // delivery failed, second part
        {21, 199, 218, 0, 253},   // bump
        {22, 753, 807, 0, 253},   // crash
        {23, 168, 183, 0, 253},   // glancing hit, type 3
        {24, 183, 198, 0, 253},   // glancing hit, type 2
        {25, 490, 491, 0, 254},   // (not requested)
        {26, 491, 506, 0, 254},   // (not requested)
        {27, 472, 473, 0, 254},   // (not requested)
        {28, 473, 488, 0, 254},   // (not requested)
        {29, 343, 359, 0, 253},   // plain jump
        {30, 341, 342, 0, 253},   // on jump platform
        {31, 360, 369, 0, 253},   // plain jump landing
        {32, 375, 418, 0, 253},   // trick A in the air
        {33, 373, 374, 0, 253},   // trick A on the platform
        {34, 419, 433, 0, 253},   // trick A landing
        {35, 438, 462, 0, 253},   // trick B in the air
        {36, 436, 437, 0, 253},   // trick B on the platform
        {37, 463, 470, 0, 253},   // trick B landing
        {38, 831, 865, 0, 253},   // trick C in the air
        {39, 829, 830, 0, 253},   // trick C on the platform
        {40, 866, 875, 0, 253},   // trick C landing
        {41, 878, 913, 0, 253},   // trick D in the air
        {42, 876, 877, 0, 253},   // trick D on the platform
        {43, 914, 923, 0, 253},   // trick D landing
        {44, 221, 339, 1, 0},     // game over
        {45, 99, 157, 0, 0},      // (not requested)
    },
    {
        {0, 0, 28, 1, 0},         // rise after time over
        {1, 28, 1, 3, 0},         // stop at time over
        {2, 65, 55, 3, 254},      // stand
        {3, 856, 866, 2, 255},    // ride
        {4, 781, 786, 0, 254},    // coast downhill
        {5, 786, 781, 3, 254},    // back from coasting
        {6, 28, 55, 2, 254},      // pedal stroke
        {7, 847, 853, 1, 1},      // foot change
        {8, 72, 76, 0, 254},      // lean right
        {9, 76, 72, 3, 254},      // back from right
        {10, 66, 70, 0, 254},     // lean left
        {11, 70, 66, 3, 254},     // back from left
        {12, 77, 98, 0, 254},     // brake
        {13, 547, 590, 0, 253},   // (not requested)
        {14, 527, 547, 1, 253},   // hand-over, side 0
        {15, 590, 610, 1, 253},   // hand-over end, side 0
        {16, 632, 674, 0, 253},   // (not requested)
        {17, 612, 632, 1, 253},   // hand-over, side 1
        {18, 674, 694, 1, 253},   // hand-over end, side 1
        {19, 695, 762, 1, 253},   // delivery failed, first part
        {20, 762, 777, 1, 253},   // delivery failed, second part
        {21, 189, 209, 0, 253},   // bump
        {22, 789, 844, 0, 253},   // crash
        {23, 157, 172, 0, 253},   // glancing hit, type 3
        {24, 173, 188, 0, 253},   // glancing hit, type 2
        {25, 510, 511, 0, 254},   // (not requested)
        {26, 511, 526, 0, 254},   // (not requested)
        {27, 492, 493, 0, 254},   // (not requested)
        {28, 493, 508, 0, 254},   // (not requested)
        {29, 463, 480, 0, 253},   // plain jump
        {30, 461, 462, 0, 253},   // on jump platform
        {31, 481, 489, 0, 253},   // plain jump landing
        {32, 419, 446, 0, 253},   // trick A in the air
        {33, 417, 418, 0, 253},   // trick A on the platform
        {34, 447, 458, 0, 253},   // trick A landing
        {35, 369, 403, 0, 253},   // trick B in the air
        {36, 367, 368, 0, 253},   // trick B on the platform
        {37, 404, 416, 0, 253},   // trick B landing
        {38, 867, 900, 0, 253},   // trick C in the air
        {39, 867, 868, 0, 253},   // trick C on the platform
        {40, 901, 910, 0, 253},   // trick C landing
        {41, 915, 948, 0, 253},   // trick D in the air
        {42, 913, 914, 0, 253},   // trick D on the platform
        {43, 949, 959, 0, 253},   // trick D landing
        {44, 211, 365, 1, 0},     // game over
        {45, 99, 155, 0, 0},      // (not requested)
    },
};

// Character 2, Pimla: the left-foot rows, then the right-foot rows.
static const PlayerAnimRow_t s_aPimlaRows[2][PLAYER_ANIM_ROWS] = {
    {
        {0, 0, 25, 1, 0},         // rise after time over
        {1, 25, 1, 3, 0},         // stop at time over
        {2, 65, 55, 3, 254},      // stand
        {3, 771, 781, 2, 255},    // ride
        {4, 696, 701, 0, 254},    // coast downhill
        {5, 701, 696, 3, 254},    // back from coasting
        {6, 25, 51, 2, 254},      // pedal stroke
        {7, 762, 768, 1, 1},      // foot change
        {8, 72, 76, 0, 254},      // lean right
        {9, 76, 72, 3, 254},      // back from right
        {10, 66, 70, 0, 254},     // lean left
        {11, 70, 66, 3, 254},     // back from left
        {12, 77, 99, 0, 254},     // brake
        {13, 484, 526, 0, 253},   // (not requested)
        {14, 463, 484, 1, 253},   // hand-over, side 0
        {15, 526, 548, 1, 253},   // hand-over end, side 0
        {16, 572, 614, 0, 253},   // (not requested)
        {17, 551, 572, 1, 253},   // hand-over, side 1
        {18, 614, 634, 1, 253},   // hand-over end, side 1
        {19, 635, 678, 1, 253},   // delivery failed, first part
        {20, 678, 693, 1, 253},   // delivery failed, second part
        {21, 218, 239, 0, 253},   // bump
        {22, 705, 759, 0, 253},   // crash
        {23, 187, 202, 0, 253},   // glancing hit, type 3
        {24, 203, 217, 0, 253},   // glancing hit, type 2
        {25, 446, 447, 0, 254},   // (not requested)
        {26, 447, 462, 0, 254},   // (not requested)
        {27, 428, 429, 0, 254},   // (not requested)
        {28, 429, 444, 0, 254},   // (not requested)
        {29, 397, 416, 0, 253},   // plain jump
        {30, 395, 396, 0, 253},   // on jump platform
        {31, 417, 426, 0, 253},   // plain jump landing
        {32, 348, 376, 0, 253},   // trick A in the air
        {33, 346, 347, 0, 253},   // trick A on the platform
        {34, 377, 392, 0, 253},   // trick A landing
        {35, 302, 331, 0, 253},   // trick B in the air
        {36, 300, 301, 0, 253},   // trick B on the platform
        {37, 332, 345, 0, 253},   // trick B landing
        {38, 784, 814, 0, 253},   // trick C in the air
        {39, 782, 783, 0, 253},   // trick C on the platform
        {40, 815, 824, 0, 253},   // trick C landing
        {41, 828, 858, 0, 253},   // trick D in the air
        {42, 826, 827, 0, 253},   // trick D on the platform
        {43, 859, 868, 0, 253},   // trick D landing
        {44, 241, 298, 1, 0},     // game over
        {45, 100, 185, 0, 0},     // (not requested)
    },
    {
        {0, 0, 28, 1, 0},         // rise after time over
        {1, 28, 1, 3, 0},         // stop at time over
        {2, 65, 56, 3, 254},      // stand
        {3, 791, 801, 2, 255},    // ride
        {4, 716, 721, 0, 254},    // coast downhill
        {5, 721, 716, 3, 254},    // back from coasting
        {6, 28, 55, 2, 254},      // pedal stroke
        {7, 782, 788, 1, 1},      // foot change
        {8, 72, 76, 0, 254},      // lean right
        {9, 76, 72, 3, 254},      // back from right
        {10, 66, 70, 0, 254},     // lean left
        {11, 70, 66, 3, 254},     // back from left
        {12, 77, 99, 0, 254},     // brake
        {13, 497, 539, 0, 253},   // (not requested)
        {14, 477, 497, 1, 253},   // hand-over, side 0
        {15, 539, 559, 1, 253},   // hand-over end, side 0
        {16, 582, 624, 0, 253},   // (not requested)
        {17, 562, 582, 1, 253},   // hand-over, side 1
        {18, 624, 644, 1, 253},   // hand-over end, side 1
        {19, 645, 699, 1, 253},   // delivery failed, first part
        {20, 699, 714, 1, 253},   // delivery failed, second part
        {21, 199, 220, 0, 253},   // bump
        {22, 725, 779, 0, 253},   // crash
        {23, 167, 182, 0, 253},   // glancing hit, type 3
        {24, 183, 198, 0, 253},   // glancing hit, type 2
        {25, 458, 459, 0, 254},   // (not requested)
        {26, 459, 476, 0, 254},   // (not requested)
        {27, 440, 441, 0, 254},   // (not requested)
        {28, 441, 456, 0, 254},   // (not requested)
        {29, 408, 425, 0, 253},   // plain jump
        {30, 406, 407, 0, 253},   // on jump platform
        {31, 426, 438, 0, 253},   // plain jump landing
        {32, 362, 389, 0, 253},   // trick A in the air
        {33, 360, 361, 0, 253},   // trick A on the platform
        {34, 390, 403, 0, 253},   // trick A landing
        {35, 309, 344, 0, 253},   // trick B in the air
        {36, 307, 308, 0, 253},   // trick B on the platform
        {37, 345, 359, 0, 253},   // trick B landing
        {38, 804, 828, 0, 253},   // trick C in the air
        {39, 802, 803, 0, 253},   // trick C on the platform
        {40, 829, 838, 0, 253},   // trick C landing
        {41, 843, 875, 0, 253},   // trick D in the air
        {42, 841, 842, 0, 253},   // trick D on the platform
        {43, 876, 885, 0, 253},   // trick D landing
        {44, 222, 305, 1, 0},     // game over
        {45, 99, 165, 0, 0},      // (not requested)
    },
};

// Character 3, Tovik: the left-foot rows, then the right-foot rows.
static const PlayerAnimRow_t s_aTovikRows[2][PLAYER_ANIM_ROWS] = {
    {
        {0, 0, 25, 1, 0},         // rise after time over
        {1, 25, 1, 3, 0},         // stop at time over
        {2, 65, 55, 3, 254},      // stand
        {3, 754, 764, 2, 255},    // ride
        {4, 680, 685, 0, 254},    // coast downhill
        {5, 685, 680, 3, 254},    // back from coasting
        {6, 28, 55, 2, 254},      // pedal stroke
        {7, 745, 751, 1, 1},      // foot change
        {8, 72, 76, 0, 254},      // lean right
        {9, 76, 72, 3, 254},      // back from right
        {10, 66, 70, 0, 254},     // lean left
        {11, 70, 66, 3, 254},     // back from left
        {12, 77, 98, 0, 254},     // brake
        {13, 459, 501, 0, 253},   // (not requested)
        {14, 439, 459, 1, 253},   // hand-over, side 0
        {15, 501, 521, 1, 253},   // hand-over end, side 0
        {16, 544, 586, 0, 253},   // (not requested)
        {17, 524, 544, 1, 253},   // hand-over, side 1
        {18, 586, 606, 1, 253},   // hand-over end, side 1
        {19, 607, 657, 1, 253},   // delivery failed, first part
        {20, 657, 677, 1, 253},   // delivery failed, second part
        {21, 162, 181, 0, 253},   // bump
        {22, 689, 744, 0, 253},   // crash
        {23, 129, 144, 0, 253},   // glancing hit, type 3
        {24, 145, 160, 0, 253},   // glancing hit, type 2
        {25, 423, 424, 0, 254},   // (not requested)
        {26, 424, 438, 0, 254},   // (not requested)
        {27, 407, 408, 0, 254},   // (not requested)
        {28, 408, 422, 0, 254},   // (not requested)
        {29, 382, 397, 0, 253},   // plain jump
        {30, 380, 381, 0, 253},   // on jump platform
        {31, 398, 406, 0, 253},   // plain jump landing
        {32, 329, 366, 0, 253},   // trick A in the air
        {33, 327, 328, 0, 253},   // trick A on the platform
        {34, 367, 377, 0, 253},   // trick A landing
        {35, 279, 313, 0, 253},   // trick B in the air
        {36, 277, 278, 0, 253},   // trick B on the platform
        {37, 314, 326, 0, 253},   // trick B landing
        {38, 767, 798, 0, 253},   // trick C in the air
        {39, 765, 766, 0, 253},   // trick C on the platform
        {40, 799, 808, 0, 253},   // trick C landing
        {41, 813, 847, 0, 253},   // trick D in the air
        {42, 811, 812, 0, 253},   // trick D on the platform
        {43, 848, 857, 0, 253},   // trick D landing
        {44, 184, 276, 1, 0},     // game over
        {45, 99, 127, 0, 0},      // (not requested)
    },
    {
        {0, 0, 28, 1, 0},           // rise after time over
        {1, 28, 1, 3, 0},           // stop at time over
        {2, 65, 55, 3, 254},        // stand
        {3, 906, 916, 2, 255},      // ride
        {4, 832, 837, 0, 254},      // coast downhill
        {5, 837, 832, 3, 254},      // back from coasting
        {6, 28, 53, 2, 254},        // pedal stroke
        {7, 897, 903, 1, 1},        // foot change
        {8, 72, 76, 0, 254},        // lean right
        {9, 76, 72, 3, 254},        // back from right
        {10, 66, 70, 0, 254},       // lean left
        {11, 70, 66, 3, 254},       // back from left
        {12, 77, 98, 0, 254},       // brake
        {13, 583, 625, 0, 253},     // (not requested)
        {14, 563, 583, 1, 253},     // hand-over, side 0
        {15, 625, 645, 1, 253},     // hand-over end, side 0
        {16, 667, 709, 0, 253},     // (not requested)
        {17, 647, 667, 1, 253},     // hand-over, side 1
        {18, 709, 729, 1, 253},     // hand-over end, side 1
        {19, 730, 814, 1, 253},     // delivery failed, first part
        {20, 814, 829, 1, 253},     // delivery failed, second part
        {21, 223, 245, 0, 253},     // bump
        {22, 841, 895, 0, 253},     // crash
        {23, 193, 208, 0, 253},     // glancing hit, type 3
        {24, 208, 223, 0, 253},     // glancing hit, type 2
        {25, 546, 547, 0, 254},     // (not requested)
        {26, 547, 562, 0, 254},     // (not requested)
        {27, 528, 529, 0, 254},     // (not requested)
        {28, 529, 562, 0, 254},     // (not requested)
        {29, 494, 513, 0, 253},     // plain jump
        {30, 492, 493, 0, 253},     // on jump platform
        {31, 514, 526, 0, 253},     // plain jump landing
        {32, 437, 473, 0, 253},     // trick A in the air
        {33, 435, 436, 0, 253},     // trick A on the platform
        {34, 474, 489, 0, 253},     // trick A landing
        {35, 391, 420, 0, 253},     // trick B in the air
        {36, 389, 390, 0, 253},     // trick B on the platform
        {37, 421, 432, 0, 253},     // trick B landing
        {38, 919, 957, 0, 253},     // trick C in the air
        {39, 917, 918, 0, 253},     // trick C on the platform
        {40, 958, 967, 0, 253},     // trick C landing
        {41, 972, 1006, 0, 253},    // trick D in the air
        {42, 970, 971, 0, 253},     // trick D on the platform
        {43, 1007, 1016, 0, 253},   // trick D landing
        {44, 246, 387, 1, 0},       // game over
        {45, 99, 190, 0, 0},        // (not requested)
    },
};

// ---- the per-character table ----------------------------------------------------

const PlayerAnimRow_t (*const g_apPlayerAnimRows[4])[PLAYER_ANIM_ROWS] = {
    s_aObrendRows,
    s_aMariskRows,
    s_aPimlaRows,
    s_aTovikRows,
};
