# SPDX-License-Identifier: Apache-2.0
# Patient file reading and writing, with the generator of realistic patients.
add_library(corvane_patient_generator STATIC ${CMAKE_CURRENT_LIST_DIR}/PatientGenerator.cpp)
target_link_libraries(corvane_patient_generator PUBLIC corvane_core)
target_include_directories(corvane_patient_generator PUBLIC ${CMAKE_CURRENT_LIST_DIR})

corvane_add_bench(patient_file_bench ${CMAKE_CURRENT_LIST_DIR}/PatientFileBench.cpp)
target_link_libraries(patient_file_bench PRIVATE corvane_patient_generator)

add_executable(corvane-genpatients ${CMAKE_CURRENT_LIST_DIR}/GenPatients.cpp)
target_link_libraries(corvane-genpatients PRIVATE corvane_patient_generator corvane_record_shapes)

# The window's patient list: a keystroke in its search over 100,000 patients.
corvane_add_bench(patient_list_bench ${CMAKE_CURRENT_LIST_DIR}/PatientListBench.cpp)
target_link_libraries(patient_list_bench PRIVATE corvane_patient_generator)
